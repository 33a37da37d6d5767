#pragma once
#include <filesystem>
#include <string>

namespace Vey {

// The services controller's values in the app's configuration file
// ("Config/app.json" in the read-only data folder):
//   "securePrefsKey", "securePrefsSerializeKey"  the secure store's two key
//       texts (16, 24 or 32 bytes of UTF-8 each); never written in code
//   "verboseLog"           the controller's verbose log (default false)
//   "analyticsEventsFile"  a file that receives every analytics event and
//       user property as one JSON line (relative: in the persistent folder;
//       empty: none)
//   "appVersion"           the application's version string
// Missing keys are errors in the log (the key texts are never quoted).
struct ServicesConfig {
  static constexpr const char* DefaultPath = "Config/app.json";

  std::string securePrefsKey;
  std::string securePrefsSerializeKey;
  bool verboseLog = false;
  std::string analyticsEventsFile;
  std::string appVersion;

  static ServicesConfig Load(const std::filesystem::path& file);
  static ServicesConfig LoadDefault();
};

}  // namespace Vey
