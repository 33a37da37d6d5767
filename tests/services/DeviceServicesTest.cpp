/*
 * Checks DeviceServices, and the button that taps through it, with fakes in place of the vibration
 * motor and the native dialogs. The fixture makes both fakes the current platform services; a test
 * then calls DeviceServices and reads what the fakes recorded. Settings reach the code through
 * SecurePrefs, event windows through RemoteVars and the time of day through a ManualClock, so each
 * of these is set before the call that depends on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NativeDialogs.h"
#include "progression/SecurePrefs.h"
#include "services/Clock.h"
#include "services/DeviceServices.h"
#include "services/RemoteVars.h"
#include "services/UI/ButtonEx.h"
#include "support/Harness.h"

using engine::LogCapture;
using Mirel::SecurePrefs;
using Vey::Clock;
using Vey::DeviceServices;

namespace {

// Reports success for both kinds of feedback and counts them apart, so a test can tell a tap from
// a vibration.
class CountingHaptics : public engine::Haptics {
 public:
  // The comma operator runs the increment first and then yields true as the result.
  bool Vibrate() override { return ++vibrations, true; }
  bool PerformFeedback() override { return ++taps, true; }
  int vibrations = 0, taps = 0;
};

// Answers a dialog at once, inside the call that shows it, so the chosen callback has already run
// when ShowRateUs returns.
class RecordingDialogs : public engine::NativeDialogs {
 public:
  void ShowRateUs(const engine::RateUsDialog& d) override {
    shown.push_back(d);
    // The value of press picks the callback: 0 rates, 1 declines, 2 reminds and a negative value
    // dismisses. A callback that is not set is skipped.
    if (press == 0 && d.onRateUs) d.onRateUs();
    if (press == 1 && d.onDecline) d.onDecline();
    if (press == 2 && d.onRemind) d.onRemind();
    if (press < 0 && d.onDismiss) d.onDismiss();
  }
  void ShowMessage(const std::string&, const std::string&, const std::string&,
                   const std::function<void()>& onButton) override {
    if (onButton) onButton();
  }
  bool OpenUrl(const std::string&) override { return true; }
  std::vector<engine::RateUsDialog> shown;
  int press = 0;
};

// Installs the fakes before each test and takes them out afterwards, because the current services
// and the screen are static state that outlives a test.
class DeviceServicesTest : public ::testing::Test {
 protected:
  DeviceServicesTest() {
    SecurePrefs::Init("0123456789abcdef", "fedcba9876543210");
    engine::Haptics::SetCurrent(device);
    engine::NativeDialogs::SetCurrent(dialogs);
  }
  ~DeviceServicesTest() override {
    // The destructor body runs before the members are destroyed, so the fakes are unhooked while
    // they still exist.
    engine::NativeDialogs::SetCurrent(nullptr);
    engine::Haptics::SetCurrent(nullptr);
    // ScreenMetricsAndTablets changes the screen, so fixed metrics are put back for whichever test
    // runs next.
    engine::Screen::Set(540, 960, 160);
  }
  // The run whose store and device services the test uses.
  testing_support::Harness h;
  // The fixture keeps its own reference to each fake, which lets a test read the counts after
  // handing the object over.
  std::shared_ptr<CountingHaptics> device = std::make_shared<CountingHaptics>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  // Time given to the haptic manager through a lambda; a test moves it by hand.
  double now = 5;
};

TEST_F(DeviceServicesTest, VibrationSettingGatesVibrationAndTaps) {
  SecurePrefs::SetBool("vibration", true);
  DeviceServices::TriggerTaptic(1);  // before the haptic object exists
  EXPECT_EQ(device->taps, 0);
  DeviceServices::CreateHapticManager([this] { return now; });
  DeviceServices::TriggerTaptic(1);
  DeviceServices::Vibrate();
  EXPECT_EQ(device->taps, 1);
  EXPECT_EQ(device->vibrations, 1);

  SecurePrefs::SetBool("vibration", false);
  // The second tap gets a later time than the first, which leaves the setting as the difference
  // under test.
  now += 1;
  DeviceServices::TriggerTaptic(1);
  DeviceServices::Vibrate();
  EXPECT_EQ(device->taps, 1);
  EXPECT_EQ(device->vibrations, 1);
}

TEST_F(DeviceServicesTest, RateUsPointsAtTheStorePageAndRoutesEachAnswer) {
  DeviceServices::SetStoreAddress("https://store.example/");
  // The ampersand must be escaped as %26, or it would start a new query parameter and cut the
  // package name short.
  EXPECT_EQ(DeviceServices::StorePageUrl("com.studio.game&x"),
            "https://store.example/store/apps/details?id=com.studio.game%26x");
  for (int press : {0, 1, 2, -1}) {
    std::string answer;
    dialogs->press = press;
    DeviceServices::ShowRateUs(
        "com.studio.game", "Enjoying it?", "Rate us", "Rate", "No", "Later", [&] { answer = "rate"; },
        [&] { answer = "decline"; }, [&] { answer = "remind"; }, [&] { answer = "dismiss"; });
    // Indexed by press + 1, so the dismissing -1 lands on entry 0 and the reminding 2 on entry 3.
    const char* expected[] = {"dismiss", "rate", "decline", "remind"};
    EXPECT_EQ(answer, expected[press + 1]) << press;
  }
  ASSERT_EQ(dialogs->shown.size(), 4u);
  const engine::RateUsDialog& d = dialogs->shown[0];
  EXPECT_EQ(d.title, "Enjoying it?");
  EXPECT_EQ(d.rateUs + d.decline + d.remind, "RateNoLater");
  EXPECT_EQ(d.storeUrl, "https://store.example/store/apps/details?id=com.studio.game");
}

TEST_F(DeviceServicesTest, RemoteEventWindowIsInclusive) {
  // The clock starts exactly on the first second of the window, the lower edge that still counts
  // as active.
  Vey::ManualClock clock(Clock::UnixEpochTicks + 1000 * Clock::TicksPerSecond);
  DeviceServices::ScheduleRemoteEvent("summer", 1000, 2000);
  EXPECT_EQ(DeviceServices::GetRemoteEventStartDate("summer"), Clock::UnixEpochTicks + 1000 * Clock::TicksPerSecond);
  EXPECT_TRUE(DeviceServices::IsRemoteEventActive("summer"));
  clock.Set(Clock::UnixEpochTicks + 1500 * Clock::TicksPerSecond);
  // The duration is the time left, not the length of the window: 2000 - 1500 = 500 seconds.
  EXPECT_EQ(DeviceServices::GetRemoteEventDuration("summer"), 500 * Clock::TicksPerSecond);
  clock.Set(DeviceServices::GetRemoteEventExpiredDate("summer"));
  EXPECT_TRUE(DeviceServices::IsRemoteEventActive("summer"));
  EXPECT_EQ(DeviceServices::GetRemoteEventDuration("summer"), 0);
  // One second past the end the time left would be -1 second; it reads 0 instead.
  clock.Advance(Clock::TicksPerSecond);
  EXPECT_FALSE(DeviceServices::IsRemoteEventActive("summer"));
  EXPECT_EQ(DeviceServices::GetRemoteEventDuration("summer"), 0);
  clock.Set(Clock::UnixEpochTicks + 999 * Clock::TicksPerSecond);
  EXPECT_FALSE(DeviceServices::IsRemoteEventActive("summer"));

  // A server window replaces the test one at the next refresh.
  Vey::RemoteVars::ForceSet<int64_t>("summerFinish", 5000);
  // The clock still stands at 999, so the time left is 5000 - 999 = 4001 seconds, counted from now
  // even though the event has not begun.
  EXPECT_EQ(DeviceServices::GetRemoteEventDuration("summer"), 4001 * Clock::TicksPerSecond);
  // The name is already scheduled, and a second call for it throws.
  EXPECT_THROW(DeviceServices::ScheduleRemoteEvent("summer", 1, 2), std::invalid_argument);
}

TEST_F(DeviceServicesTest, UnscheduledOrUnnamedEventsAreNeverActive) {
  Vey::ManualClock clock(Clock::UnixEpochTicks);
  LogCapture log;
  // A missing start variable logs an error and counts as zero seconds, which gives the epoch
  // itself.
  EXPECT_EQ(DeviceServices::GetRemoteEventStartDate("winter"), Clock::UnixEpochTicks);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RemoteVars winterStart does not exist."));
  // With both ends at zero seconds an inclusive window would still hold the epoch, so the clock
  // moves one tick past it.
  clock.Advance(1);
  EXPECT_FALSE(DeviceServices::IsRemoteEventActive("winter"));
  // An empty name gives 0 ticks, not the epoch that a missing variable gives.
  EXPECT_EQ(DeviceServices::GetRemoteEventStartDate(""), 0);
  EXPECT_EQ(DeviceServices::GetRemoteEventExpiredDate(""), 0);
}

TEST_F(DeviceServicesTest, ScreenMetricsAndTablets) {
  engine::Screen::Set(1080, 1920, 440);
  // The size is the diagonal in pixels over the density: sqrt(1080² + 1920²) is about 2203, and
  // 2203 / 440 is about 5.0. The second screen gives 2560 / 264, about 9.7.
  EXPECT_NEAR(DeviceServices::ScreenSizeInInches(), 5.0f, 0.01f);
  EXPECT_FALSE(DeviceServices::IsTablet());
  engine::Screen::Set(1536, 2048, 264);
  EXPECT_NEAR(DeviceServices::ScreenSizeInInches(), 9.7f, 0.01f);
  EXPECT_TRUE(DeviceServices::IsTablet());
  EXPECT_FLOAT_EQ(DeviceServices::Dpi(), 264);
}

// A space before the number is accepted, while a missing marker, a single digit, a letter or a
// second dash gives 0.
TEST(AndroidApiLevelTest, ReadFromTheOperatingSystemDescription) {
  struct Case {
    const char* os;
    int level;
  } cases[] = {
      {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.1)", 29}, {"Android OS 14 / API-34 ", 34},
      {"API- 30", 30}, {"abc", 0}, {"Linux", 0}, {"API-2", 0}, {"API-x29", 0}, {"API--12", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceServices::ParseAndroidAPILevel(c.os), c.level) << c.os;
  EXPECT_EQ(DeviceServices::GetAndroidAPILevel(), 0);  // the desktop
}

TEST_F(DeviceServicesTest, ButtonExTapsOnlyWhenInteractable) {
  // The setting is on and the haptic manager exists, so the missing tap below can only come from
  // the button not being interactable.
  SecurePrefs::SetBool("vibration", true);
  DeviceServices::CreateHapticManager([this] { return now; });
  auto* button = h.Rt().CreateObject("Button")->AddComponent<Vey::UI::ButtonEx>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  button->interactable = false;
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(device->taps, 0);
  button->interactable = true;
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(device->taps, 1);
}

}  // namespace
