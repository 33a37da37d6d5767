/*
 * Checks the AppsFlyer event catalogue through what reaches the recorded events, the parameter
 * maps, the log and a JSON file. A test first opens a store with Open or runs the services
 * controller with StartController, then calls a Track method and compares the recorded name and
 * parameters. Providers handed over in a Config supply the values that the caller does not pass.
 * Play time milestones are driven from two stored numbers, once directly and once through the
 * routine that the controller hosts. The last test follows events from the catalogue and the
 * tracker into an event log component that listens while its object is active.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/AnalyticsEventLog.h"
#include "services/FBExtension.h"
#include "services/MaxSdkExtension.h"
#include "services/ServicesFixture.h"

using Mirel::SecurePrefs;
using Vey::AppsFlyerExtension;
using Vey::Clock;
using Vey::StringMap;

namespace {

using Lines = std::vector<std::string>;

// The catalogue with a known segment class, on a store of its own (Open) or
// the services controller's (StartController).
class AppsFlyerExtensionTest : public services_test::ServicesFixture {
 protected:
  // Opens the store without a controller, for tests that need no routine. The store is initialized
  // before the segment class is written to it, and the class later comes back as param_4 in the
  // level events.
  void Open() {
    SecurePrefs::Init(services_test::kKey, services_test::kFileKey);
    SecurePrefs::SetString("user_segment_class", "class_c");
    Vey::Tracker::InitializeSession();
  }
  // Start itself reports a session milestone, so both recordings are emptied afterwards. They are
  // cleared together to keep names and parameter maps in step, and the tests then see only their
  // own events.
  void StartController() {
    Start();
    SecurePrefs::SetString("user_segment_class", "class_c");
    events.clear();
    eventParams.clear();
  }
  // Needs at least one recorded event, because back() on an empty vector is undefined.
  const StringMap& Last() const { return eventParams.back(); }
};

// The third argument is empty and its parameter is missing from the map, while "0" stays as
// credits_earned. Only emptiness drops a value, not zero.
TEST_F(AppsFlyerExtensionTest, LevelAttemptWithoutProvidersLeavesEmptyValuesOut) {
  Open();
  AppsFlyerExtension::TrackLevelAttempt("12", "true", "", "3", "coins", "0");
  EXPECT_EQ(events, Lines{"af_level_attempt"});
  EXPECT_EQ(Last(), (StringMap{{"af_level", "12"},
                               {"af_success", "true"},
                               {"param_1", "3"},
                               {"af_virtual_currency_name", "coins"},
                               {"credits_earned", "0"},
                               {"param_4", "class_c"}}));
}

TEST_F(AppsFlyerExtensionTest, RetentionCarriesTheDaysInstalledOnly) {
  Open();
  // Eight days and one hour count as 8: only whole days are reported.
  clock->Advance(8 * Clock::TicksPerDay + Clock::TicksPerHour);
  AppsFlyerExtension::TrackRetainedDay();
  EXPECT_EQ(Last(), (StringMap{{"param_2", "8"}}));
  AppsFlyerExtension::TrackRetained7Day();
  // This event is sent without parameters, even though the segment class and the days installed
  // are both known.
  EXPECT_TRUE(Last().empty());
  AppsFlyerExtension::TrackInvite("friend", "2");
  EXPECT_EQ(Last(), (StringMap{{"af_description", "friend"}, {"param_1", "2"}, {"param_2", "8"}}));
  AppsFlyerExtension::TrackClickRewardedVideo("shop");
  EXPECT_EQ(events.back(), "af_click_reward");
  EXPECT_EQ(Last(), (StringMap{{"param_10", "shop"}}));
}

TEST_F(AppsFlyerExtensionTest, ProvidersFillTheirParametersInTheCatalogueOrder) {
  StartController();  // the routine's host
  std::vector<std::string> remainingAskedFor;
  AppsFlyerExtension::Config config;
  config.paramCompletedLevel = [] { return "5"; };
  config.paramTotalAchievementsUnlocked = [] { return "9"; };
  // Notes which currency the balance was asked for, so the test can later tell which events needed
  // it and in what order.
  config.paramCreditsRemaining = [&](const std::string& currency) {
    remainingAskedFor.push_back(currency);
    return "100";
  };
  config.paramSoftCurrencyEarned = [] { return "se"; };
  config.paramHardCurrencyEarned = [] { return ""; };  // empty: left out
  config.paramSoftCurrencySpent = [] { return "ss"; };
  config.paramHardCurrencySpent = [] { return "hs"; };
  AppsFlyerExtension::Init(config);
  EXPECT_TRUE(AppsFlyerExtension::GetCurrentConfig().paramCompletedLevel);

  AppsFlyerExtension::TrackSessions25();
  // The session event takes its level from the provider. param_6 is absent because the hard
  // currency earned came back empty, while its neighbours param_5, param_7 and param_8 keep their
  // own numbers.
  EXPECT_EQ(Last(), (StringMap{{"af_level", "5"}, {"param_4", "class_c"}, {"param_5", "se"}, {"param_7", "ss"},
                               {"param_8", "hs"}}));
  AppsFlyerExtension::TrackCurrencyUsage("sword", "30", "gems");
  // The balance of 100 comes from the provider, asked with the currency of this purchase. No
  // segment class is sent here, unlike in the session event above.
  EXPECT_EQ(Last(), (StringMap{{"af_content", "sword"}, {"credits_used", "30"}, {"credits_remaining", "100"},
                               {"af_level", "5"}, {"af_virtual_currency_name", "gems"}, {"param_5", "se"},
                               {"param_7", "ss"}, {"param_8", "hs"}}));
  AppsFlyerExtension::TrackTowerUpgrade("tower", "3", "coins");
  // The "3" passed in ends up as credits_used; the level is still the provider's 5.
  EXPECT_EQ(Last(), (StringMap{{"af_content", "tower"}, {"af_level", "5"}, {"credits_used", "3"},
                               {"credits_remaining", "100"}, {"af_virtual_currency_name", "coins"},
                               {"param_4", "class_c"}}));
  AppsFlyerExtension::TrackRetainedDay();
  // The clock has not moved since the start, so the days installed are "0", and that zero is sent.
  // Of the events in this test, this one alone carries the achievements count as param_9.
  EXPECT_EQ(Last(), (StringMap{{"af_level", "5"}, {"param_2", "0"}, {"param_5", "se"}, {"param_7", "ss"},
                               {"param_8", "hs"}, {"param_9", "9"}}));
  AppsFlyerExtension::TrackHintUsage("4", "", "2", "gems");
  // The level passed in, 4, wins over the provider's 5. The currency is used to look up the
  // balance but is not a parameter itself, and the empty second argument leaves no trace.
  EXPECT_EQ(Last(), (StringMap{{"af_level", "4"}, {"param_1", "2"}, {"credits_remaining", "100"}}));
  // Three of the five events asked for a balance: the currency usage, the tower upgrade and the
  // hint. The session and retention events did not.
  EXPECT_EQ(remainingAskedFor, (Lines{"gems", "coins", "gems"}));
  EXPECT_EQ(events, (Lines{"af_playsession_25", "af_spent_credits", "af_tower_upgrade", "af_days_retained",
                           "af_hint_usage"}));
}

TEST_F(AppsFlyerExtensionTest, PlayTimeMilestonesAreReportedOnceEachInOrder) {
  // storedMinutes is the highest milestone already reported, activeMinutes the play time so far.
  // With 5 stored and 65 played, 30 and 60 are sent and 60 is stored; the next milestone, 120, is
  // not reached. After 180 nothing more is sent, however long the play time.
  struct Case {
    int64_t storedMinutes;
    int64_t activeMinutes;
    Lines expected;
    int64_t storedAfter;
  };
  const std::vector<Case> cases = {
      {0, 4, {}, 0},
      {0, 5, {"af_playtime_5minutes"}, 5},
      {5, 65, {"af_playtime_30minutes", "af_playtime_60minutes"}, 60},
      {0, 200,
       {"af_playtime_5minutes", "af_playtime_30minutes", "af_playtime_60minutes", "af_playtime_120minutes",
        "af_playtime_180minutes"},
       180},
      {180, 10000, {}, 180},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activeMinutes);
    events.clear();
    SecurePrefs::SetLong("afx:playtime", c.storedMinutes);
    // The play time is kept in ticks and the milestone mark in minutes, so only this one is
    // converted.
    SecurePrefs::SetLong("TRB_PlayActiveTime", c.activeMinutes * Clock::TicksPerMinute);
    AppsFlyerExtension::CheckPlayTimeMilestones();
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(SecurePrefs::GetLong("afx:playtime"), c.storedAfter);
    events.clear();
    // A second check with the same play time stays silent, because the first one moved the stored
    // mark.
    AppsFlyerExtension::CheckPlayTimeMilestones();
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(AppsFlyerExtensionTest, TheRoutineChecksEveryTenSecondsOfGameTime) {
  StartController();
  AppsFlyerExtension::Init({});
  // This moves the clock behind the play time but not the game time that the routine waits on, so
  // nothing is reported until the harness runs its frames.
  clock->Advance(6 * Clock::TicksPerMinute);  // six minutes of active play
  // 9.5 seconds fall short of the ten second interval; one more second makes 10.5 and lets a check
  // run. Six minutes of play pass only the 5 minute milestone.
  h->Seconds(9.5f);
  EXPECT_TRUE(events.empty());
  h->Seconds(1.0f);
  EXPECT_EQ(events, Lines{"af_playtime_5minutes"});
}

TEST_F(AppsFlyerExtensionTest, TheVerboseLogShowsTheNameAndOneBlockOfParameters) {
  StartController();
  log.Clear();
  AppsFlyerExtension::TrackEvent("custom", StringMap{{"a", "1"}, {"b", "two"}});
  AppsFlyerExtension::TrackRetained3Day();
  // An event with parameters writes two entries, its name and then one block with a line per
  // parameter. The retention event has no parameters and writes its name only.
  EXPECT_EQ(InfoLines(), (Lines{"AppsFlyer.trackRichEvent custom", "a = 1\nb = two\n",
                                "AppsFlyer.trackRichEvent af_day_3_retained"}));
  // The sibling services write one line each and send nothing.
  log.Clear();
  Vey::FBExtension::LogAppEvent("fb_mobile_level_achieved", 2.0f, {{"level", 2}});
  Vey::MaxSdkExtension::TrackEvent("ad_revenue", {{"network", "none"}});
  EXPECT_EQ(InfoLines(), (Lines{"FB.LogAppEvent fb_mobile_level_achieved", "MaxSdk.TrackEvent ad_revenue"}));
  EXPECT_EQ(events, (Lines{"custom", "af_day_3_retained"}));
}

TEST_F(AppsFlyerExtensionTest, WithoutTheVerboseLogEventsAreBuiltButNotLogged) {
  // Has to be set before the controller starts, so that the start-up already runs without the
  // verbose log.
  verbose = false;
  StartController();
  log.Clear();
  int asked = 0;
  AppsFlyerExtension::Config config;
  // The comma operator counts the call and then returns "1". The count shows that the provider is
  // asked once even though nothing is logged.
  config.paramCompletedLevel = [&] { return ++asked, "1"; };
  AppsFlyerExtension::Init(config);
  AppsFlyerExtension::TrackAchievement1("first");
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(InfoLines().empty());
  EXPECT_EQ(Last(), (StringMap{{"af_level", "1"}, {"af_description", "first"}, {"param_4", "class_c"}}));
}

TEST_F(AppsFlyerExtensionTest, TheEventLogWritesEveryEventAsOneJsonLine) {
  const std::filesystem::path file = folder->Path() / "events.jsonl";
  // The component is added before Start so that it is already listening when the start-up reports
  // its session milestone, which becomes the first line of the file.
  auto* sink = h->Rt().CreateObject("Events")->AddComponent<Vey::AnalyticsEventLog>();
  sink->eventsFile = file;
  Start();
  Vey::Tracker::Instance();
  h->Frame();
  log.Clear();
  // The level goes in as a number and is written as the string "3". The quote in the name is
  // escaped in the JSON file but appears as it is in the log line.
  Vey::Tracker::Instance()->Log("level_complete", {Vey::TrackerPayload{{"level", 3}, {"name", "é\"x"}}});
  engine::Time::State().realtime = 20;
  Vey::Tracker::Instance()->UpdateUserProperties();
  AppsFlyerExtension::TrackClickBanner("bottom");
  sink->GameObject().SetActive(false);  // no longer listening
  AppsFlyerExtension::TrackClickBanner("unseen");

  std::ifstream in(file);
  std::vector<nlohmann::ordered_json> lines;
  // Parsing line by line proves that each event is complete JSON on its own line, since a broken
  // one would throw. The ordered type keeps the keys as written, which the comparison of the
  // dumped parameters relies on.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  // The start-up's session milestone, then the three above.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["source"], "attribution");
  EXPECT_EQ(lines[0]["event"], "af_playsession_1");
  EXPECT_EQ(lines[1]["source"], "tracker");
  EXPECT_EQ(lines[1]["event"], "level_complete");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"level":"3","name":"é\"x"})");
  EXPECT_EQ(lines[1]["time"], "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(lines[2]["userProperties"]["user.playtimeFirstSession"], "0");
  EXPECT_EQ(lines[3]["params"]["param_10"], "bottom");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Tracker event level_complete: level = 3, name = é\"x"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Tracker user properties: user.installBuildVersion = "));

  // A file that cannot be written is one error, and the game goes on.
  sink->eventsFile = folder->Path() / "missing folder" / "events.jsonl";
  // Activating the object again resumes listening, now with a path whose folder does not exist.
  // Two events follow but only one error is logged, so a failing file does not flood the log.
  sink->GameObject().SetActive(true);
  AppsFlyerExtension::TrackClickBanner("a");
  AppsFlyerExtension::TrackClickBanner("b");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
