#include "services/ConfigFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace Vey {

ConfigFile::ConfigFile(const std::filesystem::path& file) : file_(file), doc_(std::make_unique<nlohmann::json>()) {
  const auto text = engine::Storage::ReadAllText(file);
  if (!text) {
    engine::Log::Error("Could not read the configuration file '" + file.string() + "'");
    return;
  }
  std::string error = "not a JSON object";
  *doc_ = engine::JsonReader::TryParse(*text, &error).value_or(nullptr);
  if (!doc_->is_object()) {
    engine::Log::Error("The configuration file '" + file.string() + "' is not a JSON object: " + error);
    *doc_ = nullptr;
  }
}

ConfigFile::~ConfigFile() = default;

bool ConfigFile::IsValid() const { return doc_->is_object(); }

void ConfigFile::WrongKind(const char* key, const char* kind) const {
  engine::Log::Error("The configuration file '" + file_.string() + "': \"" + key + "\" is not " + kind);
}

void ConfigFile::Read(const char* key, std::string& out) const {
  if (!IsValid()) return;
  const auto it = doc_->find(key);
  if (it == doc_->end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    WrongKind(key, "a text");
}

void ConfigFile::Read(const char* key, bool& out) const {
  if (!IsValid()) return;
  const auto it = doc_->find(key);
  if (it == doc_->end()) return;
  // No conversion is made: 1 or "true" is reported as the wrong kind and the default stays.
  if (it->is_boolean())
    out = it->get<bool>();
  else
    WrongKind(key, "true or false");
}

}  // namespace Vey
