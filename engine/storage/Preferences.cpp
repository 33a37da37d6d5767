#include "engine/storage/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {
struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  nlohmann::json values = nlohmann::json::object();
};
PrefsState& State() {
  static PrefsState s;
  if (!s.loaded) {
    s.loaded = true;
    s.dirty = false;
    s.values = nlohmann::json::object();
    if (auto text = Storage::ReadAllText(Preferences::FilePath())) {
      auto parsed = nlohmann::json::parse(*text, nullptr, false);
      if (parsed.is_object())
        s.values = std::move(parsed);
      else
        Log::Warning("Preferences file is damaged and was ignored: " + Preferences::FilePath().string());
    }
  }
  return s;
}
const nlohmann::json* Find(std::string_view key) {
  auto& v = State().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
}  // namespace

std::filesystem::path Preferences::FilePath() { return Storage::PersistentFolder() / "prefs.json"; }

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const auto* j = Find(key);
  return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
}
int Preferences::GetInt(std::string_view key, int fallback) {
  const auto* j = Find(key);
  return j && j->is_number_integer() ? j->get<int>() : fallback;
}
float Preferences::GetFloat(std::string_view key, float fallback) {
  const auto* j = Find(key);
  return j && j->is_number() ? j->get<float>() : fallback;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  State().values[std::string(key)] = std::string(value);
  State().dirty = true;
}
void Preferences::SetInt(std::string_view key, int value) {
  State().values[std::string(key)] = value;
  State().dirty = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
  State().values[std::string(key)] = value;
  State().dirty = true;
}
void Preferences::DeleteKey(std::string_view key) {
  State().dirty |= State().values.erase(std::string(key)) > 0;
}
void Preferences::DeleteAll() {
  State().values = nlohmann::json::object();
  State().dirty = true;
}
bool Preferences::Save() {
  if (!Storage::WriteAllText(FilePath(), State().values.dump(1))) return false;
  State().dirty = false;
  return true;
}
bool Preferences::SaveIfChanged() { return State().dirty ? Save() : true; }
void Preferences::Reload() { State().loaded = false; }

}  // namespace engine
