#pragma once
#include <filesystem>
#include <string>

namespace Vey {

// The services layer's identifiers of outside services: the ad mediation
// service's unit identifiers (interstitial, rewarded, banner) and SDK key,
// and the attribution service's app id and SDK key. They are configuration,
// not code: read from the app's configuration file ("Config/app.json" in the
// read-only data folder) at the first use, and again once the data folder
// has moved. All are empty in this game, which attaches neither service.
//   "adInterstitialUnitId", "adRewardedUnitId", "adBannerUnitId",
//   "adMediationSdkKey", "attributionAppId", "attributionSdkKey"
// A missing key reads empty; an unreadable file or a value that is not a
// text is an error line naming the file (never quoting a value) and reads
// empty too.
class VeySettings {
 public:
  struct Values {
    std::string maxInterstitialAdId, maxRewardedAdId, maxBannerAdId;
    std::string appsFlyerAppId, appsFlyerSDKKey;
    std::string maxSDKKey;
  };
  static constexpr const char* DefaultPath = "Config/app.json";

  static const std::string& MaxInterstitialAdId() { return Current().maxInterstitialAdId; }
  static const std::string& MaxRewardedAdId() { return Current().maxRewardedAdId; }
  static const std::string& MaxBannerAdId() { return Current().maxBannerAdId; }
  static const std::string& AppsFlyerAppId() { return Current().appsFlyerAppId; }
  static const std::string& AppsFlyerSDKKey() { return Current().appsFlyerSDKKey; }
  static const std::string& MaxSDKKey() { return Current().maxSDKKey; }

  static Values Load(const std::filesystem::path& file);
  // Serves `values` instead of the file's until Reload (tests).
  static void Use(const Values& values);
  // Forgets what was read or given: the next use reads the file again.
  static void Reload();

 private:
  static const Values& Current();
};

}  // namespace Vey
