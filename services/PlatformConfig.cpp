#include "services/PlatformConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace Vey {

PlatformConfig PlatformConfig::Load(const std::filesystem::path& file) {
  PlatformConfig config;
  const auto text = engine::Storage::ReadAllText(file);
  if (!text) {
    engine::Log::Error("Could not read the configuration file '" + file.string() + "'");
    return config;
  }
  std::string error = "not a JSON object";
  const nlohmann::json doc = engine::JsonReader::TryParse(*text, &error).value_or(nullptr);
  if (!doc.is_object()) {
    engine::Log::Error("The configuration file '" + file.string() + "' is not a JSON object: " + error);
    return config;
  }
  auto read = [&](const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else engine::Log::Error("The configuration file '" + file.string() + "': \"" + key + "\" is not a text");
  };
  read("remoteConfigUrl", config.remoteConfigUrl);
  read("storeAddress", config.storeAddress);
  return config;
}

PlatformConfig PlatformConfig::LoadDefault() { return Load(engine::Storage::DataFolder() / DefaultPath); }

}  // namespace Vey
