/*
 * Takes VeyController through start-up, pause, resume and restart on a save file in a test folder,
 * and checks what is stored, logged and reported. A pause writes the store to the save file and a
 * restart reads that file, so a value set in a test reaches the next run through the pause in
 * between. Time moves by hand, through the clock or through the argument of Restart. Events and
 * info lines are compared as ordered lists, so the order of the controller's steps is fixed by
 * these tests too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/platform/RemoteConfig.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "engine/ui/UiInput.h"
#include "framework/AudioManager.h"
#include "services/AdPlacements.h"
#include "services/DeviceServices.h"
#include "services/ServicesFixture.h"

namespace fs = std::filesystem;
using Mirel::SecurePrefs;
using Vey::Clock;
using Vey::SessionState;
using Vey::VeyController;

namespace {

using Lines = std::vector<std::string>;

class VeyControllerTest : public services_test::ServicesFixture {
 protected:
  // Read from the store after start-up has added its own session: a save that holds 1 gives 2 on
  // the next start.
  static int Sessions() { return SecurePrefs::GetInt("user_session_index"); }
  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
  // A first run of a new installation, then `days` later a second.
  void SecondStartAfter(double days) {
    // With no save file the first Restart is a new installation. The clock goes back to the fixed
    // start so that the days of successive cases don't add up.
    fs::remove(SaveFile());
    clock->Set(services_test::kStart);
    Restart();
    // Saves the first run. Without it the second Restart would find no file and be a new
    // installation again, with no days behind it.
    h->Rt().SendApplicationPause(true);
    Restart(static_cast<int64_t>(days * static_cast<double>(Clock::TicksPerDay)));
  }
};

TEST_F(VeyControllerTest, FirstStartSeedsSettingsCountsTheSessionAndRecordsConsent) {
  std::vector<std::string> order;
  VeyController* c = nullptr;
  // The listeners are bound before the controller wakes, as in the start-up scene.
  engine::Template withListeners{"Test/Vey", "VeyController", [&](engine::Object& root) {
                                   c = root.AddComponent<VeyController>();
                                   c->securePrefsKey = key;
                                   c->securePrefsSerializeKey = fileKey;
                                   c->verboseLog = true;
                                   // Fixes what a listener may rely on at this point: the default
                                   // settings are in the store, but the session has not been
                                   // counted yet.
                                   c->onSecurePrefsInitialized.AddListener([&] {
                                     order.push_back("prefs");
                                     EXPECT_TRUE(SecurePrefs::HasKey("mute"));  // seeded before
                                     EXPECT_FALSE(SecurePrefs::HasKey("user_session_index"));
                                   });
                                   c->onSDKInitialized.AddListener([&] { order.push_back("sdk"); });
                                 }};
  // Event names go into the same list as the two controller events, which shows the first session
  // being reported after the store is ready and before the SDK event.
  Vey::AppsFlyerExtension::onEventLogged.AddListener(
      [&](const std::string& name, const Vey::StringMap&) { order.push_back(name); });
  h->Rt().Instantiate(withListeners);

  EXPECT_TRUE(VeyController::IsReady());
  EXPECT_TRUE(VeyController::IsEzLauncherReady());
  EXPECT_FALSE(SecurePrefs::GetBool("mute"));
  EXPECT_FALSE(SecurePrefs::GetBool("mute_sfx"));
  EXPECT_TRUE(SecurePrefs::GetBool("vibration"));
  EXPECT_EQ(Sessions(), 1);
  // The class is drawn from the candidates, so the test checks membership and not a fixed value.
  const std::string segment = SecurePrefs::GetString("user_segment_class");
  EXPECT_NE(std::find(c->segmentClasses.begin(), c->segmentClasses.end(), segment), c->segmentClasses.end());
  EXPECT_TRUE(c->AnalyticsConsent());
  EXPECT_TRUE(c->AdsConsent());
  // Granted and confirmed are separate states: both consents are on after a first start, yet
  // preloading ads waits for the confirmation.
  EXPECT_FALSE(c->IsGDPRConsentConfirmed());
  EXPECT_FALSE(c->IsAllowedToPreloadAds());
  EXPECT_FALSE(SecurePrefs::HasKey("gdpr_applicable"));
  EXPECT_EQ(c->CurrentSessionState(), SessionState::Started);
  EXPECT_FALSE(SecurePrefs::HasKey("user_launch_day"));  // day 0 is never reported
  EXPECT_EQ(order, (Lines{"prefs", "af_playsession_1", "sdk"}));
  ASSERT_EQ(eventParams.size(), 1u);
  EXPECT_EQ(eventParams[0], (Vey::StringMap{{"param_4", segment}}));
  EXPECT_EQ(Vey::RemoteVars::Get<int32_t>("interstitialRepeat"), 3);
  EXPECT_EQ(Vey::RemoteVars::Get<float>("interstitialDelay"), 60.0f);
  EXPECT_EQ(Vey::RemoteVars::Get<float>("interstitialRewardedDelay"), 0.0f);
  EXPECT_TRUE(c->IsInputEnabled());
  EXPECT_TRUE(SecurePrefs::HasKey("TRB_FirstSessionTime"));
  // The ad pacing counts from the start-up; the haptic object exists.
  EXPECT_EQ(Vey::AdPlacements::Instance()->interstitialAdCounter, 0);
  EXPECT_NE(Vey::DeviceServices::Haptic(), nullptr);

  // The complete verbose output of a first start, in order. A start-up step that is added, moved
  // or logs differently shows up here.
  EXPECT_EQ(InfoLines(), (Lines{"Segment Class: " + segment, "Session started", "TrackSession",
                                "AppsFlyer.trackRichEvent af_playsession_1", "param_4 = " + segment + "\n",
                                "TrackRetention", "EzLauncher.onProgress completed (can be called twice after GDPR accepted",
                                "UpdateSDKConsentSettings: Analytics = True, Ads = True",
                                "UpdateSDKConsentSettings: Analytics = True, Ads = True"}));
  EXPECT_EQ(Errors(), "");
}

TEST_F(VeyControllerTest, StoredSettingsAreKeptAndMissingMuteRewritesAllThree) {
  Start();
  // The presence of this one key decides whether the defaults are written. With it gone, the
  // stored mute_sfx and vibration are overwritten as well, while the segment class has a key of
  // its own and is kept.
  SecurePrefs::DeleteKey("mute");
  SecurePrefs::SetBool("mute_sfx", true);
  SecurePrefs::SetBool("vibration", false);
  SecurePrefs::SetString("user_segment_class", "kept");
  // Writes the edited store to the save file, which is what Restart reads.
  h->Rt().SendApplicationPause(true);
  VeyController* c = Restart();
  EXPECT_FALSE(c->IsMuted());
  EXPECT_FALSE(c->IsSFXMuted());
  EXPECT_TRUE(c->IsVibrationEnabled());
  EXPECT_EQ(VeyController::SegmentClass(), "kept");

  // Stored mutes reach the audio manager at start.
  SecurePrefs::SetBool("mute", true);
  SecurePrefs::SetBool("mute_sfx", true);
  h->Rt().SendApplicationPause(true);
  c = Restart();
  EXPECT_TRUE(c->IsMuted());
  EXPECT_TRUE(Mirel::AudioManager::Instance()->IsMusicMuted());
  EXPECT_TRUE(Mirel::AudioManager::Instance()->IsSFXMuted());

  // No candidates: no segment class is drawn.
  fs::remove(SaveFile());
  // The fixture hands this list to the next controller; when it is empty the key is not written
  // and the log line ends after its label.
  segmentClasses.clear();
  Restart();
  EXPECT_FALSE(SecurePrefs::HasKey("user_segment_class"));
  EXPECT_EQ(InfoLines().front(), "Segment Class: ");
}

TEST_F(VeyControllerTest, RetentionDaysReportTheirMilestoneOnce) {
  struct Case {
    double days;
    Lines expected;
    int64_t launchDay;
  };
  // Days are counted in whole days since the first start: 0.9 is day 0 and reports nothing, 7.9 is
  // day 7, 30.99 is still day 30. Days 1, 3, 7, 14, 21 and 30 have a milestone event, which comes
  // before the general one; days such as 2, 4 and 31 have the general event alone.
  const std::vector<Case> cases = {
      {0.9, {}, 0},
      {1.0, {"af_day_1_retained", "af_days_retained"}, 1},
      {1.5, {"af_day_1_retained", "af_days_retained"}, 1},
      {2.5, {"af_days_retained"}, 2},
      {3.1, {"af_day_3_retained", "af_days_retained"}, 3},
      {4.5, {"af_days_retained"}, 4},
      {7.9, {"af_day_7_retained", "af_days_retained"}, 7},
      {14.0, {"af_day_14_retained", "af_days_retained"}, 14},
      {21.2, {"af_day_21_retained", "af_days_retained"}, 21},
      {30.99, {"af_day_30_retained", "af_days_retained"}, 30},
      {31.0, {"af_days_retained"}, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    SecondStartAfter(c.days);
    Lines retention;
    for (const std::string& e : events)
      if (e.find("retained") != std::string::npos) retention.push_back(e);
    EXPECT_EQ(retention, c.expected);
    EXPECT_EQ(SecurePrefs::GetLong("user_launch_day"), c.launchDay);
    if (!c.expected.empty()) {
      // The general event comes last in the list, and its param_2 carries the day number as text.
      EXPECT_EQ(*eventParams.back().Find("param_2"), std::to_string(c.launchDay));
    }
    // Another start on the same day reports nothing.
    h->Rt().SendApplicationPause(true);
    // A hundredth of an hour is 36 seconds, too short to reach the next day even from 30.99 days.
    Restart(Clock::TicksPerHour / 100);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find("retained") != std::string::npos; }),
              0);
  }
}

TEST_F(VeyControllerTest, SessionMilestonesAtTheirCounts) {
  Start();
  // Start-up adds one to the stored index, so 8 makes the next three starts the 9th, 10th and
  // 11th. The pause at the end of each round saves the index for the following one.
  SecurePrefs::SetInt("user_session_index", 8);
  h->Rt().SendApplicationPause(true);
  const std::vector<std::pair<int, Lines>> starts = {{9, {}}, {10, {"af_playsession_10"}}, {11, {}}};
  for (const auto& [count, expected] : starts) {
    SCOPED_TRACE(count);
    Restart(Clock::TicksPerMinute);
    EXPECT_EQ(Sessions(), count);
    EXPECT_EQ(events, expected);
    h->Rt().SendApplicationPause(true);
  }
  // One below the next milestone. The app is already paused from the loop's last round, and the
  // second pause in a row still has to save this value.
  SecurePrefs::SetInt("user_session_index", 99);
  h->Rt().SendApplicationPause(true);
  Restart();
  EXPECT_EQ(events, Lines{"af_playsession_100"});
}

TEST_F(VeyControllerTest, LongPausesCloseTheSessionAndTheResumeOpensANewOne) {
  VeyController* c = Start();
  h->Frame();
  clock->AdvanceSeconds(5);  // five seconds of play
  // Brings the stored active time up to date, so that activeBefore already contains the five
  // seconds and the differences below measure what the pauses add.
  Vey::Tracker::PlayTimeActive();
  const int64_t activeBefore = SecurePrefs::GetLong("TRB_PlayActiveTime");

  log.Clear();
  h->Rt().SendApplicationPause(true);
  // 120 seconds stay within the same session, while the 240 further down close it; the limit lies
  // between the two.
  clock->AdvanceSeconds(120);
  h->Rt().SendApplicationPause(false);
  EXPECT_EQ(Sessions(), 1);
  EXPECT_EQ(InfoLines(), (Lines{"Session paused", "Session resumed", "TrackRetention"}));
  // A short pause counts as play.
  Vey::Tracker::PlayTimeActive();
  EXPECT_EQ(SecurePrefs::GetLong("TRB_PlayActiveTime") - activeBefore, 120 * Clock::TicksPerSecond);

  log.Clear();
  h->Rt().SendApplicationPause(true);
  clock->AdvanceSeconds(240);
  h->Rt().SendApplicationPause(false);
  EXPECT_EQ(Sessions(), 2);
  // The session is closed on resume, not on pause: 5 + 120 + 240 = 365 seconds, which includes the
  // pause that ended it.
  EXPECT_EQ(c->CurrentSessionState(), SessionState::Started);
  // The session's time as its timing counts it: since its start, the pause included.
  EXPECT_EQ(InfoLines(), (Lines{"Session paused", "Session closed: 365s", "Session started", "TrackSession",
                                "TrackRetention", "TrackRetention"}));
  // The time away is not play, and the new session's timing starts over.
  Vey::Tracker::PlayTimeActive();
  // Still 120, the short pause from before: the 240 seconds are left out of active time.
  EXPECT_EQ(SecurePrefs::GetLong("TRB_PlayActiveTime") - activeBefore, 120 * Clock::TicksPerSecond);
  EXPECT_EQ(Vey::Tracker::CurrentPlayTimeActive(), 0);

  // An ad on screen: no session bookkeeping around the pause, but a save.
  clock->AdvanceSeconds(5);
  // Removed so that the check after the pause proves that this pause wrote a file.
  fs::remove(SaveFile());
  log.Clear();
  c->isWatchingAd = true;
  h->Rt().SendApplicationPause(true);
  EXPECT_TRUE(fs::exists(SaveFile()));
  // Far longer than the 240 seconds that closed a session above, yet the session count stays at 2
  // because an ad was on screen. The resume clears the flag, so the next pause is an ordinary one
  // again.
  clock->AdvanceSeconds(600);
  h->Rt().SendApplicationPause(false);
  EXPECT_FALSE(c->isWatchingAd);
  EXPECT_EQ(Sessions(), 2);
  EXPECT_EQ(InfoLines(), (Lines{"Session resumed", "TrackRetention"}));
}

TEST_F(VeyControllerTest, EveryPauseSavesAndTheNextRunReadsItBack) {
  VeyController* c = Start();
  int before = 0;
  // The listener runs before the store is written out, so a value it sets belongs to that same
  // save. The restart below finds it in the file.
  c->onBeforeSaveProgress.AddListener([&] {
    ++before;
    SecurePrefs::SetString("written_before_save", "yes");
  });
  // Starting up writes no save of its own; the first pause creates the file.
  EXPECT_FALSE(fs::exists(SaveFile()));
  SecurePrefs::SetLong("level_main", 4);
  h->Rt().SendApplicationPause(true);
  EXPECT_EQ(before, 1);
  ASSERT_TRUE(fs::exists(SaveFile()));
  h->Rt().SendApplicationPause(false);
  h->Rt().SendApplicationPause(true);
  EXPECT_EQ(before, 2);
  // A save must leave no file with the temporary name in the folder, whether it is the first one
  // or replaces an older one.
  for (const auto& e : fs::directory_iterator(folder->Path()))  // no temporary file is left
    EXPECT_FALSE(e.path().filename().string().starts_with("save.dat.tmp")) << e.path();

  Restart();
  EXPECT_EQ(SecurePrefs::GetLong("level_main"), 4);
  EXPECT_EQ(SecurePrefs::GetString("written_before_save"), "yes");
  EXPECT_EQ(Sessions(), 2);
  EXPECT_EQ(Errors(), "");
}

TEST_F(VeyControllerTest, ConsentIsRecordedAndStartUpGrantsItAgain) {
  VeyController* c = Start();
  int sdk = 0;
  // Bound after start-up, so the count begins with the confirmations: each of the two checked here
  // raises the event once more.
  c->onSDKInitialized.AddListener([&] { ++sdk; });
  c->ConfirmGDPRConsent(false, true);
  EXPECT_FALSE(c->AnalyticsConsent());
  EXPECT_TRUE(c->AdsConsent());
  EXPECT_TRUE(c->IsGDPRConsentConfirmed());
  EXPECT_EQ(sdk, 1);
  EXPECT_EQ(Sessions(), 1);
  ASSERT_TRUE(fs::exists(SaveFile()));  // consent is saved at once

  // Analytics consent switched on: a new session is counted at once.
  c->ConfirmGDPRConsent(true, true);
  EXPECT_EQ(Sessions(), 2);
  EXPECT_EQ(sdk, 2);
  // Neither call turns analytics from off to on. The first switches both consents off and the
  // second changes ads alone, so the count stays at 2.
  c->ConfirmGDPRConsent(false, false);
  c->ConfirmGDPRConsent(false, true);
  EXPECT_EQ(Sessions(), 2);

  c = Restart();
  EXPECT_TRUE(c->AnalyticsConsent());
  EXPECT_TRUE(c->AdsConsent());
  EXPECT_TRUE(c->IsGDPRConsentConfirmed());
  EXPECT_TRUE(c->IsAllowedToPreloadAds());
}

TEST_F(VeyControllerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
  const std::string garbage(100, 'x');
  // Put in place before the controller exists, so that start-up finds a save it cannot parse.
  ASSERT_TRUE(engine::Storage::WriteAllText(SaveFile(), garbage));
  Start();
  EXPECT_NE(Errors().find("Error parsing save file: "), std::string::npos) << Errors();
  EXPECT_EQ(Sessions(), 1);
  EXPECT_FALSE(fs::exists(SaveFile()));
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(folder->Path()))
    if (e.path().filename().string().starts_with("save.dat.unreadable-")) aside.push_back(e.path());
  // The bytes are moved to a new name and not deleted, and the warning in the log names that file
  // so it can be found again.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(*engine::Storage::ReadAllText(aside[0]), garbage);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, aside[0].filename().string()));

  // The next save writes a new file; the one kept aside stays as it was.
  h->Rt().SendApplicationPause(true);
  EXPECT_TRUE(fs::exists(SaveFile()));
  EXPECT_EQ(*engine::Storage::ReadAllText(aside[0]), garbage);

  // A save under other keys is unreadable too; kept under a name of its own
  // even within the same second.
  fileKey = "another file key";
  Restart();
  int count = 0;
  for (const auto& e : fs::directory_iterator(folder->Path()))
    count += e.path().filename().string().starts_with("save.dat.unreadable-");
  // One file from the garbage and one from the save under the old key. A shared name would have
  // left a single file.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Sessions(), 1);
}

TEST_F(VeyControllerTest, AFailedSaveIsLoggedAndTheNextPauseTriesAgain) {
  Start();
  // A directory at that path makes the write fail on any platform, without depending on file
  // permissions.
  fs::create_directories(SaveFile());  // a folder where the file should go
  SecurePrefs::SetLong("level_main", 3);
  h->Rt().SendApplicationPause(true);
  EXPECT_NE(Errors().find("Error while saving data: "), std::string::npos);
  // A failed write leaves the values in memory untouched, so a later save can still carry them.
  EXPECT_EQ(SecurePrefs::GetLong("level_main"), 3);
  fs::remove_all(SaveFile());
  // Saving is tied to the pause, so a resume and another pause are needed to trigger the second
  // attempt.
  h->Rt().SendApplicationPause(false);
  h->Rt().SendApplicationPause(true);
  Restart();
  EXPECT_EQ(SecurePrefs::GetLong("level_main"), 3);
}

TEST_F(VeyControllerTest, WithoutAStoreNothingIsCountedOrSavedAndTheGameStillStarts) {
  // The text is 17 characters long, one too many, and the store refuses to open with it.
  key = "not sixteen bytes";
  bool started = false;
  // Built by hand because the listener must be bound before the controller wakes; the event is
  // raised during start-up.
  engine::Template t{"Test/Vey", "VeyController", [&](engine::Object& root) {
                       auto* c = root.AddComponent<VeyController>();
                       c->securePrefsKey = key;
                       c->securePrefsSerializeKey = fileKey;
                       c->onSecurePrefsInitialized.AddListener([&] { started = true; });
                     }};
  VeyController* c = h->Rt().Instantiate(t)->GetComponent<VeyController>();
  // The event is raised even though the store did not open, so a listener cannot take it as proof
  // of a usable store and has to ask IsInitialized.
  EXPECT_TRUE(started);
  EXPECT_FALSE(SecurePrefs::IsInitialized());
  EXPECT_NE(Errors().find("The secure store could not be opened"), std::string::npos);
  EXPECT_EQ(Errors().find(key), std::string::npos);  // the key text is never logged
  EXPECT_EQ(c->CurrentSessionState(), SessionState::Uninitialized);
  EXPECT_TRUE(events.empty());
  // With no open store neither the pause nor the resume may create a save file, and reading a
  // setting falls back to not muted.
  h->Rt().SendApplicationPause(true);
  h->Rt().SendApplicationPause(false);
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_FALSE(c->IsMuted());
}

TEST_F(VeyControllerTest, ToggleSettingsAndReachTheAudioManager) {
  VeyController* c = Start();
  Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
  // A toggle has to change the stored setting and the audio manager together. Music and effects
  // are separate switches, which the check of IsMusicMuted after ToggleMuteSFX shows.
  c->ToggleMuteMusic();
  EXPECT_TRUE(c->IsMuted());
  EXPECT_TRUE(audio->IsMusicMuted());
  c->ToggleMuteMusic();
  EXPECT_FALSE(SecurePrefs::GetBool("mute"));
  EXPECT_FALSE(audio->IsMusicMuted());
  c->ToggleMuteSFX();
  EXPECT_TRUE(SecurePrefs::GetBool("mute_sfx"));
  EXPECT_TRUE(audio->IsSFXMuted());
  EXPECT_FALSE(audio->IsMusicMuted());
  c->ToggleVibration();
  EXPECT_FALSE(c->IsVibrationEnabled());
  c->ToggleVibration();
  EXPECT_TRUE(SecurePrefs::GetBool("vibration"));
}

TEST_F(VeyControllerTest, TheInputBlockerSwallowsTouchesWhileInputIsDisabled) {
  VeyController* c = Start();
  h->Frame();
  auto& ui = h->Rt().GetSystem<engine::UiInput>();
  EXPECT_TRUE(c->IsInputEnabled());
  // Nothing lies under this point while input is enabled, so a hit at the same place later can
  // come from the blocker alone.
  EXPECT_EQ(ui.Raycast({100, 100}), nullptr);
  c->DisableInput();
  // The change is given a frame before the raycast looks at the screen.
  h->Frame();
  EXPECT_FALSE(c->IsInputEnabled());
  engine::Graphic* hit = ui.Raycast({100, 100});
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(dynamic_cast<Mirel::Touchable*>(hit), nullptr);
  c->EnableInput();
  h->Frame();
  EXPECT_TRUE(c->IsInputEnabled());
  EXPECT_EQ(ui.Raycast({100, 100}), nullptr);
}

TEST_F(VeyControllerTest, VerboseLinesOnlyWhenVerbose) {
  verbose = false;
  Start();
  EXPECT_TRUE(InfoLines().empty());
  // The static call follows the same switch as the controller's own lines.
  VeyController::VerboseLog("hidden");
  EXPECT_FALSE(log.Contains("hidden"));
  EXPECT_EQ(events, Lines{"af_playsession_1"});  // events are built all the same
}

TEST_F(VeyControllerTest, TheSaveFolderIsCachedInThePlainPreferences) {
  const fs::path elsewhere = folder->Path() / "first folder";
  // Set before the start, so the controller finds a folder already cached and uses it in place of
  // the default one. The test doesn't create that folder itself.
  engine::Preferences::SetString("persistentDataPath", elsewhere.string());
  Start();
  h->Rt().SendApplicationPause(true);
  EXPECT_TRUE(fs::exists(elsewhere / "save.dat"));
  EXPECT_FALSE(fs::exists(SaveFile()));

  engine::Preferences::DeleteKey("persistentDataPath");
  // With the cached value gone, the call works out the default folder and writes it back to the
  // preferences.
  EXPECT_EQ(VeyController::PersistentDataPath(), folder->Path());
  // Drops what is held in memory, so the next check proves that the path reached the file.
  engine::Preferences::Reload();  // as a new run reads the file
  EXPECT_EQ(engine::Preferences::GetString("persistentDataPath"), folder->Path().string());
}

// A launcher whose progress the test sets by hand and which counts its launches, so that
// completion can be held back for as many frames as needed.
class CountingModule : public Vey::ILauncher {
 public:
  float progress = 0;
  int launches = 0;
  float GetProgress() override { return progress; }
  void Launch(engine::Object&) override { ++launches; }
};

TEST_F(VeyControllerTest, LaunchModulesReportCompletionInALaterFrame) {
  VeyController* c = Start();
  auto module = std::make_shared<CountingModule>();
  c->AddLauncher(module);
  // The repeated module and the null one are both ignored, which leaves a single entry and later a
  // single launch.
  c->AddLauncher(module);
  c->AddLauncher(nullptr);
  EXPECT_EQ(c->Launchers().size(), 1u);
  int sdk = 0;
  c->onSDKInitialized.AddListener([&] { ++sdk; });
  // The module was added after start-up, so it is this consent change that launches it.
  c->SetConsentEnabled(true, false);
  EXPECT_EQ(module->launches, 1);
  EXPECT_FALSE(c->AdsConsent());
  // Progress is still 0, so frames alone must not report completion.
  h->Frames(3);
  EXPECT_EQ(sdk, 0);
  module->progress = 1;
  // Three frames at full progress raise the event once, not once per frame.
  h->Frames(3);
  EXPECT_EQ(sdk, 1);
}

// Knows a single key and gives no value for others, which lets one refresh cover both a changed
// and an unknown variable.
class FixedRemoteConfig : public engine::RemoteConfigProvider {
 public:
  std::optional<std::string> Find(std::string_view key) const override {
    if (key == "interstitialRepeat") return "5";
    return std::nullopt;
  }
};

TEST_F(VeyControllerTest, NewRemoteValuesRefreshTheRemoteVariables) {
  VeyController* c = Start();
  int updated = 0;
  c->onRemoteVarsUpdated.AddListener([&] { ++updated; });
  engine::RemoteConfig::SetProvider(std::make_shared<FixedRemoteConfig>());
  engine::RemoteConfig::NotifyValuesArrived();
  // The provider is shared by the whole process. Taking it away also means that the 5 read after
  // the restart comes from the store.
  engine::RemoteConfig::SetProvider(nullptr);
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(Vey::RemoteVars::Get<int32_t>("interstitialRepeat"), 5);
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_interstitialDelay"), "60");  // unknown: kept, and stored
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "onRemoteVarsUpdated"));
  h->Rt().SendApplicationPause(true);
  Restart();
  EXPECT_EQ(Vey::RemoteVars::Get<int32_t>("interstitialRepeat"), 5);
  // A controller that is gone no longer listens.
  h.reset();
  engine::RemoteConfig::NotifyValuesArrived();
}

TEST_F(VeyControllerTest, ASecondControllerRemovesItself) {
  VeyController* first = Start();
  // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The frame
  // below gives the removal time to happen.
  engine::Ref<VeyController> second(Start());
  h->Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(VeyController::Instance(), first);
  EXPECT_EQ(Sessions(), 1);
}

}  // namespace
