/*
 * Decides when an interstitial would be due, records rewarded ad requests and reserves screen
 * space for a banner. Update starts the pacing once the launcher is ready and then lays out the
 * banner on every call. The shorter Show overloads fill in defaults and pass on to the ones that
 * take a unit id. The pacing fields use -1 for "not started", which StartPacing replaces and
 * IsEligible tests.
 */
#include "services/AdPlacements.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "framework/SafeArea.h"
#include "services/RemoteVars.h"
#include "services/VeyController.h"
#include "services/VeySettings.h"

namespace Vey {

double AdPlacements::Now() const { return unscaledTime ? unscaledTime() : engine::Time::UnscaledTime(); }

void AdPlacements::StartPacing() {
  if (pacingStarted_) return;
  pacingStarted_ = true;
  // One reading of the clock serves both times, and only fields still at -1 are filled, so values
  // set earlier are kept.
  const double now = Now();
  if (interstitialAdCounter == -1) interstitialAdCounter = 0;
  if (interstitialAdLastShown == -1) interstitialAdLastShown = now;
  if (rewardedAdLastShown == -1) rewardedAdLastShown = now;
}

void AdPlacements::ShowInterstitialAd() {
  ShowInterstitialAd([](bool) {}, "");
}

void AdPlacements::ShowInterstitialAd(const Callback& callback, const std::string& source) {
  ShowInterstitialAd(VeySettings::MaxInterstitialAdId(), callback, source);
}

// With the Counter method, asking is itself counted, so call this once per request. If the counter
// starts at 0 and interstitialRepeat is 3, the first two calls return false and the third returns
// true. While the field in use is still -1, the answer is true.
bool AdPlacements::IsEligible() {
  switch (interstitialMethod) {
    case InterstitialMethod::Counter:
      if (interstitialAdCounter == -1) return true;
      ++interstitialAdCounter;
      return interstitialAdCounter >= RemoteVars::Get<int32_t>("interstitialRepeat");
    case InterstitialMethod::Timer:
      if (interstitialAdLastShown == -1) return true;
      return Now() - interstitialAdLastShown >= RemoteVars::Get<float>("interstitialDelay");
  }
  return false;
}

void AdPlacements::ShowInterstitialAd(const std::string& /*unitId*/, const Callback& callback,
                                      const std::string& /*source*/) {
  lastEligible_ = IsEligible();
  if (lastEligible_) {
    // An ad network would weigh these against the time since the last
    // rewarded ad; without one no decision depends on them.
    const double sinceRewarded = std::max(0.0, Now() - rewardedAdLastShown);
    const float rewardedDelay = RemoteVars::Get<float>("interstitialRewardedDelay");
    (void)sinceRewarded;
    (void)rewardedDelay;
  }
  // No interstitial is ever shown.
  if (callback) callback(false);
}

void AdPlacements::ShowRewardedAd() {
  ShowRewardedAd([](bool success) { VeyController::VerboseLog(std::string("Rewarded ads: ") + (success ? "True" : "False")); },
                 "test");
}

void AdPlacements::ShowRewardedAd(const Callback& callback, const std::string& source) {
  const std::string& unitId = VeySettings::MaxRewardedAdId();
  // Without a unit id the callback gets true at once, so the reward is given with no ad, and the
  // rewarded ad time is left alone.
  if (unitId.empty()) {
    if (callback) callback(true);
    return;
  }
  ShowRewardedAd(unitId, callback, source);
}

void AdPlacements::ShowRewardedAd(const std::string& /*unitId*/, const Callback& callback,
                                  const std::string& source) {
  rewardedAdSuccess = false;
  rewardedAdCallback = callback;
  rewardedAdSource = source;
  rewardedAdLastShown = Now();
  engine::Log::Info("ShowRewardedAd source: " + source);
}

void AdPlacements::ShowBannerAd() {
  if (isBannerAdLoaded) isBannerAdVisible = true;
}

bool AdPlacements::IsBannerShown() const {
  // The two simulation flags show the banner space whether or not a banner has been created or
  // loaded.
  return (isBannerAdCreated && isBannerAdLoaded && isBannerAdVisible) || bannerSimulation || simulateBanner;
}

float AdPlacements::BannerHeightPixels(float screenHeightPx, float dpi) {
  // Written as a negation so that a NaN density is caught as well as zero and negative ones.
  if (!(dpi > 0)) return 0;
  // Converts pixels to density-independent units and back. At 320 dpi, 1920 pixels are 960 units,
  // which takes the 90-unit banner: 180 pixels. At the same density 1280 pixels are 640 units,
  // which takes 50: 100 pixels.
  const float heightDp = 160.0f / dpi * screenHeightPx;
  const float bannerDp = heightDp > 720.0f ? 90.0f : 50.0f;
  return dpi / 160.0f * bannerDp;
}

void AdPlacements::LayoutBanner() {
  const bool shown = IsBannerShown();
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  const float h = shown ? BannerHeightPixels(screenHeight, engine::Screen::Dpi()) : 0.0f;
  // Set before the backdrop is looked up, so the padding applies without one, and returns to zero
  // once the banner is hidden.
  Mirel::SafeArea::globalSafeAreaPadding = {0, h, 0, -h};
  engine::Object* bg = bannerBackground.Get();
  if (!bg) return;
  if (bg->ActiveSelf() != shown) bg->SetActive(shown);
  // A backdrop with a layout rectangle covers the banner's strip.
  if (auto* rect = bg->GetComponent<engine::UiRect>(); rect && shown && screenHeight > 0) {
    rect->anchorMin = {0, 0};
    // The anchor is a share of the screen height: 180 of 1920 pixels gives 0.09375. The height
    // test above prevents a division by zero.
    rect->anchorMax = {1, h / screenHeight};
  }
}

void AdPlacements::Update() {
  if (!pacingStarted_ && VeyController::IsEzLauncherReady()) StartPacing();
  LayoutBanner();
}

// The padding is global and would otherwise outlast this object.
void AdPlacements::OnDestroy() { Mirel::SafeArea::globalSafeAreaPadding = {0, 0, 0, 0}; }

}  // namespace Vey
