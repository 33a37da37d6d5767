#pragma once
#include <filesystem>
#include <string>

namespace Vey {

// The platform services' values in the app's configuration file
// ("Config/app.json" in the read-only data folder): the remote
// configuration's address ("remoteConfigUrl"; empty: no remote values) and
// the store's web address for app-details pages ("storeAddress").
struct PlatformConfig {
  static constexpr const char* DefaultPath = "Config/app.json";

  std::string remoteConfigUrl;
  std::string storeAddress;

  // Missing values stay empty; an unreadable or invalid file is logged as an
  // error naming it.
  static PlatformConfig Load(const std::filesystem::path& file);
  static PlatformConfig LoadDefault();
};

}  // namespace Vey
