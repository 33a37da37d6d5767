#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The engine's plain key-value preference store: strings, integers and
// floats in a small JSON file ("prefs.json") in the persistent folder. Values
// are cached in memory; Save() writes them (also done when the app pauses).
class Preferences {
 public:
  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  // Saves only when something changed since the last load or save; the
  // application does this whenever it pauses or closes.
  static bool SaveIfChanged();
  // Drops the cache so the next access reads the file again (tests, or after
  // the persistent folder moved).
  static void Reload();
  static std::filesystem::path FilePath();
};

}  // namespace engine
