#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiRect.h"
#include "framework/SafeArea.h"
#include "progression/SecurePrefs.h"
#include "services/AdPlacements.h"
#include "services/RemoteVars.h"
#include "services/VeySettings.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

using Mirel::SafeArea;
using Mirel::SecurePrefs;
using testing_support::Harness;
using Vey::AdPlacements;
using Vey::InterstitialMethod;
using Vey::RemoteVars;
using Vey::VeySettings;

namespace {

class AdPlacementsTest : public ::testing::Test {
 protected:
  AdPlacementsTest() {
    SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    // As the services controller registers them at start-up.
    RemoteVars::Add<int32_t>("interstitialRepeat", 3);
    RemoteVars::Add<float>("interstitialDelay", 60.0f);
    RemoteVars::Add<float>("interstitialRewardedDelay", 0.0f);
    ads = h.Rt().CreateObject("Ads")->AddComponent<AdPlacements>();
    ads->unscaledTime = [this] { return now; };
  }
  ~AdPlacementsTest() override {
    VeySettings::Reload();
    SafeArea::globalSafeAreaPadding = {};
    engine::Screen::Set(540, 960, 160);
  }
  // Requests one interstitial; whether it was eligible. Fails unless the
  // callback ran once, with false, before the call returned.
  bool Request() {
    std::vector<bool> answers;
    ads->ShowInterstitialAd([&](bool shown) { answers.push_back(shown); }, "level_end");
    EXPECT_EQ(answers, std::vector<bool>{false});
    return ads->LastInterstitialEligible();
  }
  Harness h;
  double now = 100;
  AdPlacements* ads = nullptr;
};

TEST_F(AdPlacementsTest, CounterPacingFromTheRepeatVariable) {
  EXPECT_TRUE(Request());  // before start-up: eligible, not counted
  EXPECT_EQ(ads->interstitialAdCounter, -1);
  ads->StartPacing();
  EXPECT_EQ((std::vector<bool>{Request(), Request(), Request(), Request()}),
            (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(ads->interstitialAdCounter, 4);

  // A server value takes effect at the next request.
  RemoteVars::Load([](const std::string& id, const std::string& v) { return id == "interstitialRepeat" ? "6" : v; });
  EXPECT_FALSE(Request());
  EXPECT_TRUE(Request());
}

TEST_F(AdPlacementsTest, TimerPacingCountsFromTheStart) {
  ads->interstitialMethod = InterstitialMethod::Timer;
  EXPECT_TRUE(Request());  // before start-up
  ads->StartPacing();
  EXPECT_DOUBLE_EQ(ads->interstitialAdLastShown, 100);
  now = 110;
  EXPECT_FALSE(Request());
  now = 161;
  EXPECT_TRUE(Request());
  ads->interstitialMethod = static_cast<InterstitialMethod>(7);
  EXPECT_FALSE(Request());
}

TEST_F(AdPlacementsTest, PacingStartsOnceFromTheStartUpTime) {
  h.Frame();
  EXPECT_EQ(ads->interstitialAdCounter, -1);  // no services controller has started
  ads->StartPacing();
  now = 500;
  ads->StartPacing();  // a second call changes nothing
  EXPECT_EQ(ads->interstitialAdCounter, 0);
  EXPECT_DOUBLE_EQ(ads->interstitialAdLastShown, 100);
  EXPECT_DOUBLE_EQ(ads->rewardedAdLastShown, 100);
}

TEST_F(AdPlacementsTest, RewardedWithoutAUnitRewardsAtOnce) {
  std::vector<bool> answers;
  ads->ShowRewardedAd([&](bool ok) { answers.push_back(ok); }, "double_coins");
  EXPECT_EQ(answers, std::vector<bool>{true});
  ads->ShowRewardedAd(nullptr, "double_coins");  // no callback: nothing

  // With a unit the request stays open for the network.
  VeySettings::Values withUnit;
  withUnit.maxRewardedAdId = "unit";
  VeySettings::Use(withUnit);
  engine::LogCapture log;
  now = 130;
  ads->ShowRewardedAd([&](bool ok) { answers.push_back(ok); }, "revive");
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ShowRewardedAd source: revive"));
  EXPECT_EQ(ads->rewardedAdSource, "revive");
  EXPECT_TRUE(ads->rewardedAdCallback);
  EXPECT_FALSE(ads->rewardedAdSuccess);
  EXPECT_DOUBLE_EQ(ads->rewardedAdLastShown, 130);
}

TEST_F(AdPlacementsTest, BannerStripByScreenDensity) {
  struct Case {
    float dpi;
    float padding;
  } cases[] = {{480, 150}, {320, 180}};
  engine::Object* backdrop = h.Rt().CreateObject("BannerBackground");
  auto& rect = engine::UiRect::Of(*backdrop);
  backdrop->SetActive(false);
  ads->bannerBackground = backdrop;
  ads->bannerSimulation = true;
  for (const Case& c : cases) {
    engine::Screen::Set(1080, 1920, c.dpi);
    h.Frame();
    EXPECT_FLOAT_EQ(SafeArea::globalSafeAreaPadding.y, c.padding) << c.dpi;
    EXPECT_FLOAT_EQ(SafeArea::globalSafeAreaPadding.height, -c.padding) << c.dpi;
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_FLOAT_EQ(rect.anchorMax.y, c.padding / 1920) << c.dpi;
  }
  ads->bannerSimulation = false;
  h.Frame();
  EXPECT_FLOAT_EQ(SafeArea::globalSafeAreaPadding.y, 0);
  EXPECT_FALSE(backdrop->ActiveSelf());
}

TEST_F(AdPlacementsTest, BannerShowsOnlyWhenCreatedLoadedAndWanted) {
  ads->ShowBannerAd();  // nothing loaded: no change
  EXPECT_FALSE(ads->isBannerAdVisible);
  EXPECT_FALSE(ads->IsBannerShown());
  ads->isBannerAdCreated = ads->isBannerAdLoaded = true;
  ads->ShowBannerAd();
  EXPECT_TRUE(ads->IsBannerShown());
  ads->HideBannerAd();
  EXPECT_FALSE(ads->IsBannerShown());
}

// The identifiers come from the configuration file, follow the data folder
// when it moves, and are empty in the shipped one.
TEST(VeySettingsTest, ReadFromTheConfigurationOfTheDataFolder) {
  const std::filesystem::path shipped = engine::Storage::DataFolder();
  struct Restore {
    std::filesystem::path folder;
    ~Restore() {
      engine::Storage::SetDataFolder(folder);
      VeySettings::Reload();
    }
  } restore{shipped};
  EXPECT_EQ(VeySettings::MaxInterstitialAdId() + VeySettings::MaxRewardedAdId() + VeySettings::MaxBannerAdId() +
                VeySettings::AppsFlyerAppId() + VeySettings::AppsFlyerSDKKey() + VeySettings::MaxSDKKey(),
            "");

  testing_support::TempPersistentFolder other;  // a folder of its own for a second data folder
  std::filesystem::create_directories(other.Path() / "Config");
  std::ofstream(other.Path() / "Config" / "app.json")
      << R"({"adInterstitialUnitId": "i-1", "adRewardedUnitId": "r-2", "adBannerUnitId": "b-3",
             "adMediationSdkKey": "m-4", "attributionAppId": "a-5", "attributionSdkKey": 6})";
  engine::Storage::SetDataFolder(other.Path());
  engine::LogCapture log;
  EXPECT_EQ(VeySettings::MaxInterstitialAdId(), "i-1");
  EXPECT_EQ(VeySettings::MaxRewardedAdId(), "r-2");
  EXPECT_EQ(VeySettings::MaxBannerAdId(), "b-3");
  EXPECT_EQ(VeySettings::MaxSDKKey(), "m-4");
  EXPECT_EQ(VeySettings::AppsFlyerAppId(), "a-5");
  // A key of the wrong kind reads empty and is named in an error.
  EXPECT_EQ(VeySettings::AppsFlyerSDKKey(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"attributionSdkKey\" is not a text"));
  EXPECT_EQ(log.Lines().size(), 1u);  // read once, not at every use

  // With a rewarded unit configured the request waits for the network.
  Harness h;
  auto* ads = h.Rt().CreateObject("Ads")->AddComponent<AdPlacements>();
  bool called = false;
  ads->ShowRewardedAd([&](bool) { called = true; }, "revive");
  EXPECT_FALSE(called);
  EXPECT_TRUE(ads->rewardedAdCallback);

  engine::Storage::SetDataFolder(shipped);
  EXPECT_EQ(VeySettings::MaxRewardedAdId(), "");
}

}  // namespace
