/*
 * Drives the static Tracker with a clock and a realtime counter that are set by hand, and reads
 * the results back through its events, its return values and the keys it leaves in the secure
 * store. The fixture's listeners collect what is published, so a test acts first and then looks at
 * the collected vectors. Tests of sessions, events and payloads begin with InitializeSession,
 * because first-session data and play times build on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/core/Time.h"
#include "services/ServicesFixture.h"

using Mirel::SecurePrefs;
using Vey::Clock;
using Vey::StringMap;
using Vey::Tracker;
using Vey::TrackerPayload;

namespace {

// The tracker on a fresh store, made ready (store open, component started,
// the readiness predicate the test holds).
class TrackerTest : public services_test::ServicesFixture {
 protected:
  // Read at the moment of each check, because the predicate captures the fixture and not a copy; a
  // test can flip it after MakeReady.
  bool ready = true;
  // Filled by the listeners in order of arrival. NextRun empties them, so sizes count one run.
  std::vector<std::pair<std::string, StringMap>> logged;
  std::vector<StringMap> updated, readyProps;

  void SetUp() override {
    ServicesFixture::SetUp();
    Tracker::SetApplicationVersion("1.2.3");
    SecurePrefs::Init(services_test::kKey, services_test::kFileKey);
    Listen();
  }
  void TearDown() override {
    // The current culture is shared by the whole process; a comma left by one test would change
    // the decimals of the next.
    engine::Culture::SetCurrent(engine::Culture{});
    ServicesFixture::TearDown();
  }
  // Needed again after a new run: the old run's listeners are gone with it, and nothing would be
  // collected without this call.
  void Listen() {
    Tracker::onEventLogged.AddListener([this](const std::string& n, const StringMap& p) { logged.emplace_back(n, p); });
    Tracker::onUserPropertiesUpdated.AddListener([this](const StringMap& p) { updated.push_back(p); });
    Tracker::onUserPropertiesReady.AddListener([this](const StringMap& p) { readyProps.push_back(p); });
  }
  void MakeReady() {
    Tracker::AddReadyValidation([this] { return ready; });
    // Creates the component, which stays not ready until a frame has started it.
    Tracker::Instance();
    h->Frame();  // the component starts
  }
  static void SetRealtime(double seconds) { engine::Time::State().realtime = seconds; }
  // A new process on the same store (carried over as its save file).
  void NextRun() {
    // Taken while the old store is still open; the reset below ends the run that holds it.
    const auto saved = SecurePrefs::Serialize();
    ASSERT_TRUE(saved);
    logged.clear();
    updated.clear();
    readyProps.clear();
    h.reset();
    NewRun();
    SecurePrefs::Init(services_test::kKey, services_test::kFileKey);
    SecurePrefs::Deserialize(*saved);
    Listen();
  }
};

TEST_F(TrackerTest, FirstRunRecordsTheFirstSessionAndLaterRunsRepeatItsLength) {
  Tracker::InitializeSession();
  EXPECT_TRUE(Tracker::IsFirstSession());
  EXPECT_EQ(SecurePrefs::GetLong("TRB_FirstSessionTime"), services_test::kStart);
  EXPECT_EQ(SecurePrefs::GetString("TRB_FirstSessionBuildVersion"), "1.2.3");
  MakeReady();

  // Two time sources are at work: realtime decides whether ten seconds have passed, the clock
  // measures the play time. The steps move them separately.
  SetRealtime(5);
  Tracker::Instance()->UpdateUserProperties();  // not 10 seconds after the start yet
  EXPECT_TRUE(updated.empty());
  // 479 seconds of play are reported as 7 whole minutes; the remaining 59 seconds are dropped, not
  // rounded up.
  clock->Advance(7 * Clock::TicksPerMinute + 59 * Clock::TicksPerSecond);
  SetRealtime(12);
  Tracker::Instance()->UpdateUserProperties();
  const StringMap first = {{"user.installBuildVersion", "1.2.3"},
                           {"user.currentBuildVersion", "1.2.3"},
                           {"user.playtimeFirstSession", "7"}};
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0], first);
  EXPECT_EQ(readyProps, updated);
  EXPECT_EQ(SecurePrefs::GetLong("TRB_FirstSessionPlayTime"), 7);
  // Counted from the last update at 12: 21.9 is 9.9 seconds later and is held back, 22 is exactly
  // 10 and passes.
  SetRealtime(21.9);
  Tracker::Instance()->UpdateUserProperties();  // within 10 seconds of the last
  EXPECT_EQ(updated.size(), 1u);
  // The first session now lasts 10 minutes 59 seconds, so its length grows from 7 to 10 with the
  // next update.
  clock->Advance(3 * Clock::TicksPerMinute);
  SetRealtime(22);
  Tracker::Instance()->UpdateUserProperties();
  ASSERT_EQ(updated.size(), 2u);
  EXPECT_EQ(*updated[1].Find("user.playtimeFirstSession"), "10");

  // A later run with a new version repeats the stored length.
  NextRun();
  Tracker::SetApplicationVersion("2.0");
  Tracker::InitializeSession();
  EXPECT_FALSE(Tracker::IsFirstSession());
  MakeReady();
  // A full day passes, yet the reported length stays 10, because this run is not the first
  // session.
  clock->Advance(Clock::TicksPerDay);
  SetRealtime(30);
  Tracker::Instance()->UpdateUserProperties();
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0], (StringMap{{"user.installBuildVersion", "1.2.3"},
                                   {"user.currentBuildVersion", "2.0"},
                                   {"user.playtimeFirstSession", "10"}}));
  EXPECT_EQ(SecurePrefs::GetString("TRB_FirstSessionBuildVersion"), "1.2.3");
}

TEST_F(TrackerTest, ActiveTimeAccumulatesBetweenReadsAndTheTotalNeverFallsBelowIt) {
  Tracker::InitializeSession();
  Tracker::InitializeSession();  // once per process
  clock->Advance(30 * Clock::TicksPerSecond);
  EXPECT_EQ(Tracker::PlayTimeActive(), 30 * Clock::TicksPerSecond);
  clock->Advance(5 * Clock::TicksPerSecond);
  // Adds the 5 seconds since the last read to the 30 already kept; the read after it, with the
  // clock unmoved, adds nothing.
  EXPECT_EQ(Tracker::PlayTimeActive(), 35 * Clock::TicksPerSecond);
  EXPECT_EQ(Tracker::PlayTimeActive(), 35 * Clock::TicksPerSecond);
  EXPECT_EQ(Tracker::PlayTimeTotal(), 35 * Clock::TicksPerSecond);
  // Time away that is discarded does not count as active play.
  clock->Advance(Clock::TicksPerHour);
  // Moves the start of the current stretch to now, which drops the hour from active time. The
  // total is measured from the first session and keeps it.
  Tracker::ForceResetInstantiateTime();
  EXPECT_EQ(Tracker::CurrentPlayTimeActive(), 0);
  EXPECT_EQ(Tracker::PlayTimeActive(), 35 * Clock::TicksPerSecond);
  EXPECT_EQ(Tracker::PlayTimeTotal(), Clock::TicksPerHour + 35 * Clock::TicksPerSecond);
  // The device clock set back before the first session.
  clock->Set(services_test::kStart - Clock::TicksPerDay);
  // The first session now lies a day ahead, so the distance to it is negative and the total gives
  // the active 35 seconds instead.
  Tracker::ForceResetInstantiateTime();
  EXPECT_EQ(Tracker::PlayTimeTotal(), 35 * Clock::TicksPerSecond);
}

TEST_F(TrackerTest, EventsWaitUntilReadyAndComeOutInOrder) {
  Tracker::InitializeSession();
  Tracker* t = Tracker::Instance();  // not started yet: not ready
  // Payloads merge from left to right: a is 1, then 2, and the later value wins. Values are
  // published as text, true as True.
  t->Log("first", {TrackerPayload{{"a", 1}, {"b", "x"}}, TrackerPayload{{"a", 2}, {"c", true}}});
  t->Log("second", {});
  t->FlushLogQueue();
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(Tracker::QueuedEventCount(), 2u);

  ready = false;
  MakeReady();
  EXPECT_FALSE(Tracker::IsReady());  // the predicate holds it back
  t->Log("third", {TrackerPayload{{"f", 0.5f}, {"d", 2.25}}});
  EXPECT_TRUE(logged.empty());

  ready = true;
  EXPECT_TRUE(Tracker::IsReady());
  t->FlushLogQueue();
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].first, "first");
  EXPECT_EQ(logged[0].second, (StringMap{{"a", "2"}, {"b", "x"}, {"c", "True"}}));
  EXPECT_EQ(logged[1].first, "second");
  EXPECT_TRUE(logged[1].second.empty());
  EXPECT_EQ(logged[2].second, (StringMap{{"f", "0.5"}, {"d", "2.25"}}));
  EXPECT_EQ(Tracker::QueuedEventCount(), 0u);

  // Ready: published at once.
  t->Log("now", {});
  EXPECT_EQ(logged.back().first, "now");
  // Without the store nothing is ready: another run, whose store is not open.
  engine::Runtime other;
  EXPECT_FALSE(Tracker::IsReady());
}

TEST_F(TrackerTest, PayloadsCarryTheirCountersAndPlayTimes) {
  Tracker::InitializeSession();
  EXPECT_EQ(Tracker::PayloadInterstitial(), (TrackerPayload{{"interstitialOrder", 1}}));
  EXPECT_EQ(Tracker::PayloadInterstitial(), (TrackerPayload{{"interstitialOrder", 2}}));
  EXPECT_EQ(Tracker::PayloadRequestInterstitial(), (TrackerPayload{{"interstitialRequestOrder", 1}}));
  EXPECT_EQ(Tracker::PayloadWatchVideo("shop"), (TrackerPayload{{"watchVideoSource", "shop"}, {"watchVideoOrder", 1}}));
  // Building a payload takes the next number of its counter, while GetOrder reads it without
  // moving it.
  EXPECT_EQ(Tracker::GetOrder("interstitialOrder"), 2);
  EXPECT_EQ(SecurePrefs::GetLong("TR_interstitialOrder"), 2);
  EXPECT_EQ(Tracker::AddOrder("custom", 5), 5);

  // Listeners receive the payload by reference before it is returned, so what they set becomes
  // part of it.
  Tracker::onPayloadBasicCreated.AddListener([](TrackerPayload& p) { p.Set("extra", "added"); });
  // Play time is given in hours: 15 / 60 = 0.25, written 0,25 once the comma culture is set.
  clock->Advance(15 * Clock::TicksPerMinute);
  engine::Culture comma;
  comma.decimalSeparator = ',';
  engine::Culture::SetCurrent(comma);
  const TrackerPayload basic = Tracker::PayloadBasic();
  EXPECT_EQ(basic, (TrackerPayload{{"playtimeActive", "0,25"},
                                   {"playtimeTotal", "0,25"},
                                   {"sendTrackEventOrder", 1},
                                   {"extra", "added"}}));
}

TEST_F(TrackerTest, DecimalsRoundToTheirPlacesInTheCurrentCulture) {
  // Each value is paired with its two-place and three-place text. 12.3456 rounds up in both, short
  // values are padded with zeros, and 1234567.891 gets no thousands separators.
  const std::vector<std::tuple<double, const char*, const char*>> cases = {
      {0, "0.00", "0.000"},       {0.25, "0.25", "0.250"},  {2.0 / 3.0, "0.67", "0.667"},
      {12.3456, "12.35", "12.346"}, {-1.5, "-1.50", "-1.500"}, {1234567.891, "1234567.89", "1234567.891"},
  };
  for (const auto& [v, two, three] : cases) {
    EXPECT_EQ(Tracker::Decimal(v), two) << v;
    EXPECT_EQ(Tracker::Decimal3(v), three) << v;
  }
  engine::Culture comma;
  comma.decimalSeparator = ',';
  engine::Culture::SetCurrent(comma);
  EXPECT_EQ(Tracker::Decimal(0.5), "0,50");
}

}  // namespace
