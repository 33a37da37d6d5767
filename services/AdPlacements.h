#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/Singleton.h"

namespace Vey {

enum class InterstitialMethod : int32_t { Counter = 0, Timer = 1 };

// The ad placements offered to the game: interstitial, rewarded and banner.
// No ad network is attached: an interstitial request is paced (by counting
// requests, or by the time since the last one, read from the remote
// variables "interstitialRepeat" and "interstitialDelay" at every request)
// and always answers false before it returns; a rewarded request with no
// rewarded unit (VeySettings::MaxRewardedAdId) grants the reward at once;
// a banner shows only in simulation. Each frame the screen is laid out for the banner: while one
// shows (or is simulated), every SafeArea leaves its strip at the bottom
// free and `bannerBackground` is active. The pacing clock starts when the
// services controller's start-up is complete. Times are unscaled seconds.
class AdPlacements : public Mirel::Singleton<AdPlacements> {
 public:
  static constexpr std::string_view TypeName = "Vey.AdPlacements";
  using Callback = std::function<void(bool)>;
  using TimeSource = std::function<double()>;

  // The desktop switch that simulates a banner in every run (--set banner=1).
  inline static bool simulateBanner = false;

  // --- settings (the ad unit identifiers are VeySettings') ---
  InterstitialMethod interstitialMethod = InterstitialMethod::Counter;
  engine::Ref<engine::Object> bannerBackground;
  bool bannerSimulation = false;
  // Unscaled seconds since start; tests set their own.
  TimeSource unscaledTime;

  // --- pacing and placement state ---
  int32_t interstitialAdCounter = -1;
  double interstitialAdLastShown = -1;
  double rewardedAdLastShown = -1;
  bool isBannerAdCreated = false, isBannerAdLoaded = false, isBannerAdVisible = false;
  Callback rewardedAdCallback;
  std::string rewardedAdSource;
  bool rewardedAdSuccess = false;

  bool IsInterstitialAdAvailable() const { return true; }
  bool IsRewardedAdAvailable() const { return true; }
  bool IsBannerAdLoaded() const { return isBannerAdLoaded; }
  void RefreshAllAds() {}
  void LoadInterstitialAd(bool /*force*/ = false) {}
  void LoadRewardedAd(bool /*force*/ = false) {}

  void ShowInterstitialAd();
  // On the unit VeySettings::MaxInterstitialAdId.
  void ShowInterstitialAd(const Callback& callback, const std::string& source);
  // `callback` is required; it is called once, with false, before this returns.
  void ShowInterstitialAd(const std::string& unitId, const Callback& callback, const std::string& source);
  // Whether the last interstitial request was eligible by the pacing rule.
  bool LastInterstitialEligible() const { return lastEligible_; }

  void ShowRewardedAd();
  // On the unit VeySettings::MaxRewardedAdId; without one the callback (if
  // any) is called with true before this returns.
  void ShowRewardedAd(const Callback& callback, const std::string& source);
  void ShowRewardedAd(const std::string& unitId, const Callback& callback, const std::string& source);

  void ShowBannerAd();
  void HideBannerAd() { isBannerAdVisible = false; }
  void ShowBannerAd(const std::string& /*unitId*/) {}
  void HideBannerAd(const std::string& /*unitId*/) {}
  bool IsBannerShown() const;
  // The banner's height in pixels for a screen of that height and density.
  static float BannerHeightPixels(float screenHeightPx, float dpi);

  // Turns the pacing state of a new placement set into that of a started
  // run (counter 0, last-shown times now). Done by the first frame after the
  // services controller's start-up; calling it again changes nothing.
  void StartPacing();

  void Update() override;
  void OnDestroy() override;
  // Lays the screen out for the banner now (also done every frame).
  void LayoutBanner();

 private:
  double Now() const;
  bool IsEligible();
  bool pacingStarted_ = false;
  bool lastEligible_ = false;
};

}  // namespace Vey
