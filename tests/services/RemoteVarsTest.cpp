/*
 * These tests drive the static RemoteVars registry together with the SecurePrefs store, which both
 * belong to the current engine::Runtime. A variable is registered with a default, may be replaced
 * by a server text through Load or by ForceSet, and is read back with Get, while the store keeps
 * its text under the id prefixed with "RemoteVars_". The fixture opens the store before each test
 * body. NextRun carries the store's bytes into a new runtime, where variables must be registered
 * again before they can be read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "progression/SecurePrefs.h"
#include "services/RemoteVars.h"

using engine::LogCapture;
using engine::LogLevel;
using Mirel::SecurePrefs;
using Vey::RemoteVars;

namespace {

// Each run of the game is a Runtime of its own, with its own registry and
// store; the store goes from one run to the next as its save file.
class RemoteVarsTest : public ::testing::Test {
 protected:
  RemoteVarsTest() { OpenStore(); }
  // Undoes the comma culture one test sets. The destructor body runs before rt is destroyed, so a
  // runtime still exists at this point.
  ~RemoteVarsTest() override { engine::Culture::SetCurrent(engine::Culture{}); }
  static void OpenStore() { SecurePrefs::Init("0123456789abcdef", "fedcba9876543210"); }
  void NextRun() {
    const auto saved = SecurePrefs::Serialize();
    // A failed ASSERT returns from NextRun only; the calling test goes on with the old runtime.
    ASSERT_TRUE(saved);
    // Ends the old run before the new one is built; assigning directly would construct the second
    // runtime while the first was still alive.
    rt.reset();
    rt = std::make_unique<engine::Runtime>();
    // The new runtime starts with an unopened store, so it is opened, with the same keys as
    // before, ahead of reading the saved bytes.
    OpenStore();
    SecurePrefs::Deserialize(*saved);
  }
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  // What the services controller passes: the server's text, or the current one.
  static RemoteVars::LoadCallback Server(std::map<std::string, std::string> values) {
    // Captured by value because the callback outlives the parameter of Server.
    return [values](const std::string& id, const std::string& current) {
      auto it = values.find(id);
      return it == values.end() ? current : it->second;
    };
  }
};

TEST_F(RemoteVarsTest, DefaultServesUntilTheServerValueIsStoredAndThenWinsNextRun) {
  RemoteVars::Add<int32_t>("interstitialRepeat", 3);
  RemoteVars::Add<float>("interstitialDelay", 60.0f);
  EXPECT_EQ(RemoteVars::Get<int32_t>("interstitialRepeat"), 3);
  EXPECT_FALSE(SecurePrefs::HasKey("RemoteVars_interstitialRepeat"));

  RemoteVars::Load(Server({{"interstitialRepeat", "5"}}));
  EXPECT_EQ(RemoteVars::Get<int32_t>("interstitialRepeat"), 5);
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_interstitialRepeat"), "5");
  // A variable the server does not know is stored with its current text.
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_interstitialDelay"), "60");

  // The next run registers the stored text over the default.
  NextRun();
  RemoteVars::Add<int32_t>("interstitialRepeat", 3);
  EXPECT_EQ(RemoteVars::Get<int32_t>("interstitialRepeat"), 5);
  // The delay's text is in the store too, but this run has not registered it, so only one variable
  // is listed.
  EXPECT_EQ(RemoteVars::Vars().size(), 1u);
}

TEST_F(RemoteVarsTest, TextsReadAsTheirTypeOrFail) {
  struct Case {
    const char* text;
    bool int32ok, int64ok, floatok;
  } cases[] = {
      {"42", true, true, true},       {" -7 ", true, true, true},     {"+8", true, true, true},
      {"3000000000", false, true, true}, {"1.5", false, false, true}, {"abc", false, false, false},
      {"", false, false, false},       {"12x", false, false, false},
  };
  for (const Case& c : cases) {
    // Ends with each pass, so "v" can be registered again; a second Add in one registry throws.
    const engine::Runtime run;  // a registry of its own
    // Registered as a string so that every text is accepted; the numeric reads below then parse
    // it. 3000000000, for example, is above the int32_t maximum of 2147483647 but fits int64_t.
    RemoteVars::Add<std::string>("v", c.text);
    EXPECT_EQ(RemoteVars::Get<std::string>("v"), c.text);
    if (c.int32ok) EXPECT_NO_THROW(RemoteVars::Get<int32_t>("v")) << c.text;
    else EXPECT_THROW(RemoteVars::Get<int32_t>("v"), Vey::RemoteVarsFormatError) << c.text;
    if (c.int64ok) EXPECT_NO_THROW(RemoteVars::Get<int64_t>("v")) << c.text;
    else EXPECT_THROW(RemoteVars::Get<int64_t>("v"), Vey::RemoteVarsFormatError) << c.text;
    if (c.floatok) EXPECT_NO_THROW(RemoteVars::Get<float>("v")) << c.text;
    else EXPECT_THROW(RemoteVars::Get<float>("v"), Vey::RemoteVarsFormatError) << c.text;
  }
  RemoteVars::Add<int64_t>("big", 3000000000LL);
  EXPECT_EQ(RemoteVars::Get<int64_t>("big"), 3000000000LL);
}

// A server text that is not of the variable's type is never stored: the
// default stays, with a warning; one stored by an older run is refused too.
TEST_F(RemoteVarsTest, TextsOfTheWrongTypeKeepTheDefault) {
  RemoteVars::Add<int32_t>("repeat", 3);
  RemoteVars::Add<float>("delay", 60.0f);
  RemoteVars::Add<int64_t>("start", 5);
  RemoteVars::Add<std::string>("name", "x");
  // Good values go in first, so the next Load shows that a bad text brings back the default 3 and
  // not the last good value 7.
  RemoteVars::Load(Server({{"repeat", "7"}, {"delay", "1.5"}}));
  LogCapture log;
  RemoteVars::Load(Server({{"repeat", "abc"}, {"delay", "{}"}, {"start", "3000000000x"}, {"name", "abc"}}));
  EXPECT_EQ(RemoteVars::Get<int32_t>("repeat"), 3);
  EXPECT_EQ(RemoteVars::Get<float>("delay"), 60.0f);
  EXPECT_EQ(RemoteVars::Get<int64_t>("start"), 5);
  EXPECT_EQ(RemoteVars::Get<std::string>("name"), "abc");
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_repeat"), "3");
  // One each for repeat, delay and start; "abc" is a valid string, so name takes it without a
  // warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"abc\" is not an integer"));

  SecurePrefs::SetString("RemoteVars_repeat", "abc");
  NextRun();
  // The default differs from the earlier 3, so reading 4 proves the stored "abc" was passed over
  // for this run's default.
  RemoteVars::Add<int32_t>("repeat", 4);
  EXPECT_EQ(RemoteVars::Get<int32_t>("repeat"), 4);
}

TEST_F(RemoteVarsTest, NumbersFollowTheCulture) {
  engine::Culture comma;
  comma.name = "comma";
  comma.decimalSeparator = ',';
  engine::Culture::SetCurrent(comma);
  RemoteVars::Add<float>("ratio", 0.5f);
  EXPECT_EQ(RemoteVars::Vars()[0].second, "0,5");
  EXPECT_FLOAT_EQ(RemoteVars::Get<float>("ratio"), 0.5f);
  RemoteVars::ForceSet<float>("ratio", 2.25f);
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_ratio"), "2,25");
}

TEST_F(RemoteVarsTest, SecondRegistrationFailsAndKeepsTheFirst) {
  RemoteVars::Add<int32_t>("interstitialRepeat", 3);
  EXPECT_THROW(RemoteVars::Add<int32_t>("interstitialRepeat", 9), std::invalid_argument);
  EXPECT_EQ(RemoteVars::Get<int32_t>("interstitialRepeat"), 3);
}

TEST_F(RemoteVarsTest, UnregisteredIdsLogAndReadZero) {
  LogCapture log;
  EXPECT_EQ(RemoteVars::Get<int32_t>("nope"), 0);
  EXPECT_EQ(RemoteVars::Get<float>("nope"), 0.0f);
  EXPECT_EQ(RemoteVars::Get<std::string>("nope"), "");
  RemoteVars::ForceSet<int32_t>("nope", 4);
  // Three reads and one ForceSet, each logging one error.
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RemoteVars nope does not exist."));
  EXPECT_FALSE(RemoteVars::Has("nope"));
  EXPECT_FALSE(SecurePrefs::HasKey("RemoteVars_nope"));
}

TEST_F(RemoteVarsTest, ForceSetWritesHereAndInTheStore) {
  RemoteVars::Add<int64_t>("eventStart", 100);
  RemoteVars::ForceSet<int64_t>("eventStart", 1700000000);
  EXPECT_EQ(RemoteVars::Get<int64_t>("eventStart"), 1700000000);
  EXPECT_EQ(SecurePrefs::GetString("RemoteVars_eventStart"), "1700000000");
}

TEST_F(RemoteVarsTest, LoadBeforeTheStoreIsReadyChangesNothing) {
  const engine::Runtime run;  // its store is not open
  RemoteVars::Add<int32_t>("interstitialRepeat", 3);
  LogCapture log;
  RemoteVars::Load(Server({{"interstitialRepeat", "5"}}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RemoteVars requires SecurePrefs to be initialized."));
  EXPECT_EQ(RemoteVars::Get<int32_t>("interstitialRepeat"), 3);
}

TEST_F(RemoteVarsTest, LoadRefreshesTheIdsRegisteredWhenItStarts) {
  RemoteVars::Add<int32_t>("a", 1);
  RemoteVars::Add<int32_t>("b", 2);
  std::vector<std::string> asked;
  RemoteVars::Load([&](const std::string& id, const std::string& current) {
    asked.push_back(id);
    // Registers a variable while Load is still running. It is neither asked for nor stored: had it
    // been, it would read 70 instead of 7.
    if (id == "a") RemoteVars::Add<int32_t>("late", 7);
    // Appends a digit to the current text, so 1 becomes "10" and 2 becomes "20".
    return current + "0";
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RemoteVars::Get<int32_t>("a"), 10);
  EXPECT_EQ(RemoteVars::Get<int32_t>("b"), 20);
  EXPECT_EQ(RemoteVars::Get<int32_t>("late"), 7);
  EXPECT_FALSE(SecurePrefs::HasKey("RemoteVars_late"));
}

}  // namespace
