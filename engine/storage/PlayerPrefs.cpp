/*
 * Serves typed values from a JSON object held in memory and loaded from the file on first access.
 * Getters look keys up through Find, setters change only the memory, and Save writes the whole
 * object out.
 */
#include "engine/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {
struct PrefsState {
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
};
PrefsState& State() {
  static PrefsState s;
  if (!s.loaded) {
    // Set before reading, so a missing or damaged file leaves an empty store and isn't tried again
    // on each access.
    s.loaded = true;
    s.values = nlohmann::json::object();
    if (auto text = Storage::ReadAllText(PlayerPrefs::FilePath())) {
      // With exceptions turned off, bad JSON yields a discarded value, which fails the object test
      // just as a top-level array does.
      auto parsed = nlohmann::json::parse(*text, nullptr, false);
      if (parsed.is_object())
        s.values = std::move(parsed);
      else
        Log::Warning("Preferences file is damaged and was ignored: " + PlayerPrefs::FilePath().string());
    }
  }
  return s;
}
// The pointer leads into the store itself, so use it before the key is deleted or the store
// replaced.
const nlohmann::json* Find(std::string_view key) {
  auto& v = State().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
}  // namespace

std::filesystem::path PlayerPrefs::FilePath() { return Storage::PersistentFolder() / "prefs.json"; }

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
  const auto* j = Find(key);
  return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
}
// A number stored as 2.0 isn't an integer and gives the fallback, whereas GetFloat accepts both
// kinds.
int PlayerPrefs::GetInt(std::string_view key, int fallback) {
  const auto* j = Find(key);
  return j && j->is_number_integer() ? j->get<int>() : fallback;
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
  const auto* j = Find(key);
  return j && j->is_number() ? j->get<float>() : fallback;
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  State().values[std::string(key)] = std::string(value);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { State().values[std::string(key)] = value; }
void PlayerPrefs::SetFloat(std::string_view key, float value) { State().values[std::string(key)] = value; }
void PlayerPrefs::DeleteKey(std::string_view key) { State().values.erase(std::string(key)); }
void PlayerPrefs::DeleteAll() { State().values = nlohmann::json::object(); }
bool PlayerPrefs::Save() { return Storage::WriteAllText(FilePath(), State().values.dump(1)); }
// The next access reads the file and replaces the store, dropping changes that weren't saved.
void PlayerPrefs::Reload() { State().loaded = false; }

}  // namespace engine
