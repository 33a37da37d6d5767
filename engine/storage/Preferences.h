#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The engine's plain key-value preference store: strings, integers and
// floats in a small JSON file ("prefs.json") in the persistent folder. The
// file is read once, by Load (the application calls it at start-up; the
// first access loads too), and values are then served from memory; Save()
// writes them (also done when the app pauses or closes). A missing or empty
// file is an empty store; a file that is damaged, is not a regular file or
// is larger than MaxFileBytes or nested deeper than MaxDepth is ignored with
// a warning. Nothing here throws: a failed save returns false after a
// warning. Without a persistent folder (Storage) the store lives in memory
// only and Save returns false.
class Preferences {
 public:
  static constexpr size_t MaxFileBytes = 1 << 20;
  static constexpr int MaxDepth = 16;

  // (Re)reads the file, replacing whatever the store held.
  static void Load();
  static bool HasKey(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  // The fallback also when the stored number does not fit.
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
