/*
 * Turns a JSON file into three strings and reports bad content to the log instead of throwing. A
 * missing file or invalid document gives an all-empty config, whereas a document lacking a
 * well-formed key or a store identifier is logged and still returned, so callers must cope with
 * such values.
 */
#include "game/AppConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace Ombrel {

bool AppConfig::IsValidDevKey(const std::string& key) {
  if (key.size() != 22) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

AppConfig AppConfig::Load(const std::filesystem::path& file) {
  AppConfig config;
  const auto text = engine::Storage::ReadAllText(file);
  if (!text) {
    engine::Log::Error("Could not read the configuration file '" + file.string() + "'");
    return config;
  }
  try {
    const nlohmann::json doc = engine::JsonReader::Parse(*text);
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    // An absent member gives an empty string, but one of another type, such as a number, throws
    // into the catch below.
    config.attributionDevKey = doc.value("attributionDevKey", std::string());
    config.storeIdentifier = doc.value("storeIdentifier", std::string());
    config.socialAppId = doc.value("socialAppId", std::string());
  } catch (const std::exception& e) {
    engine::Log::Error("The configuration file '" + file.string() + "' is invalid: " + e.what());
    // A fresh object drops fields already assigned: a numeric socialAppId also loses the two read
    // before it.
    return AppConfig{};
  }
  if (!IsValidDevKey(config.attributionDevKey))
    engine::Log::Error("The configuration file '" + file.string() +
                       "' has no attribution developer key of 22 letters");
  if (config.storeIdentifier.empty())
    engine::Log::Error("The configuration file '" + file.string() + "' has no store identifier");
  return config;
}

AppConfig AppConfig::LoadDefault() { return Load(engine::Storage::DataFolder() / DefaultPath); }

}  // namespace Ombrel
