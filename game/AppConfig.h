#pragma once
#include <filesystem>
#include <string>

namespace Ombrel {

// Configuration values shipped with the data rather than written in code:
// the attribution service's developer key and the app's store identifier,
// and the social service's app id. Read from "Config/app.json" in the
// read-only data folder.
struct AppConfig {
  static constexpr const char* DefaultPath = "Config/app.json";

  std::string attributionDevKey;  // 22 letters
  std::string storeIdentifier;
  std::string socialAppId;

  // True for a key of exactly 22 ASCII letters.
  static bool IsValidDevKey(const std::string& key);
  // Reads `file`; on failure logs an error naming the file and the reason
  // and returns what could be read (missing values stay empty).
  static AppConfig Load(const std::filesystem::path& file);
  // The file in the current data folder.
  static AppConfig LoadDefault();
};

}  // namespace Ombrel
