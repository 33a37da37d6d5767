// The automated player on small levels written by the test, each with one
// thing to get past unseen: a guard standing in the only way, a patrol
// across it, a blinking laser gate, a sweeping camera. Played through the
// whole game with the pointer, on both routes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bot/Autoplayer.h"
#include "bot/Soak.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "game/InputRecording.h"
#include "game/SessionState.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/ProgramRun.h"
#include "templates/GameTemplates.h"

using Ombrel::Bot::Autoplayer;
using Ombrel::Bot::LevelReport;
using Ombrel::Bot::Route;
using testing_support::ProgramRun;

namespace {

// A hall 8 units wide from z -9 to 22, the player at (0, -6), `extra` in
// the middle, a chest at (0, 18) and the door at (2.5, 21.5).
std::string Hall(const std::string& extra) {
  return R"({"levelType": "main", "items": [
    {"template": "Ground", "id": "floor", "position": [-5, 0, -10], "payload": {"size": {"x": 10, "y": 34}}},
    {"template": "Player", "id": "player", "position": [0, 0, -6], "rotation": 0},
    {"template": "WallVertical", "position": [-4.5, 0, -10], "payload": {"size": 25}},
    {"template": "WallVertical", "position": [4.5, 0, -10], "payload": {"size": 25}},
    {"template": "WallHorizontal", "position": [0, 0, -9.5], "payload": {"size": 8}},
    {"template": "WallHorizontal", "position": [0, 0, 23], "payload": {"size": 8}},
    )" + extra + R"(,
    {"template": "Chest", "id": "chest_1", "position": [0, 0, 18], "payload": {"interactableData": {"interactCount": 1, "interactDuration": 1}, "coinsSpawned": 3, "coinsGained": 100}},
    {"template": "Door", "id": "exit", "position": [2.5, 0, 21.5]}]})";
}

struct Case {
  const char* name;
  std::string extra;
  int kills;  // at least, on the stealth route
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a guard stands in the only way, looking along it",
       R"({"template": "WallVertical", "position": [-1.5, 0, 4], "payload": {"size": 6}},
          {"template": "WallVertical", "position": [1.5, 0, 4], "payload": {"size": 6}},
          {"template": "WallHorizontal", "position": [-3.25, 0, 8], "payload": {"size": 2}},
          {"template": "WallHorizontal", "position": [3.25, 0, 8], "payload": {"size": 2}},
          {"template": "GuardMelee", "id": "sentry", "position": [0, 0, 7], "rotation": 0, "payload": {"waypointId": ""}})",
       1},
      {"a guard patrols across the hall",
       R"({"template": "Waypoints", "id": "walk", "payload": {"points": [{"x": -3, "y": 0, "z": 8}, {"x": 3, "y": 0, "z": 8}],
            "waitDuration": [1, 1], "rotationInDegree": [90, 270]}},
          {"template": "GuardMelee", "id": "walker", "position": [-3, 0, 8], "rotation": 90, "payload": {"waypointId": "walk"}})",
       0},
      {"a laser gate blinks across the hall",
       R"({"template": "LaserTriple", "id": "gate", "position": [-3.95, 0, 6], "rotation": 90,
           "payload": {"startDelay": [0.5, 0.5, 0.5], "duration": [2, 2, 2], "interval": [2, 2, 2], "turnOnLaser": [false, false, false]}})",
       0},
      {"a camera on a wall sweeps the way through it",
       R"({"template": "WallHorizontal", "position": [-1, 0, 12], "payload": {"size": 6}},
          {"template": "SurveillanceCamera", "id": "cam", "position": [0, 0, 11.45], "rotation": 180,
           "payload": {"degree": [-50, 50], "turnDuration": [2, 2], "waitDuration": [1.5, 1.5]}})",
       0},
  };
  return cases;
}

// The levels above, then one walled across, as the data folder's chapter.
class AutoplayerTest : public ::testing::Test {
 protected:
  static inline std::filesystem::path dir;

  static void SetUpTestSuite() {
    dir = std::filesystem::temp_directory_path() / ("bot_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::vector<std::string> sources;
    for (const Case& c : Cases()) sources.push_back(Hall(c.extra));
    sources.push_back(Hall(R"({"template": "WallHorizontal", "position": [0, 0, 10], "payload": {"size": 8}})"));
    Write("Config/app.json",
          R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app", "socialAppId": "1",)"
          R"( "securePrefsKey": "bot test key 001", "securePrefsSerializeKey": "bot test key 002"})");
    Write("Chapters/main.json",
          R"({"chapters": [{"levelType": "main", "levelCount": )" + std::to_string(sources.size()) + "}]}");
    engine::Log::SetStderr(false);
    {
      engine::Runtime rt;
      Ombrel::RegisterGameTemplates();
      for (size_t i = 0; i < sources.size(); ++i) {
        engine::Object* scratch = rt.CreateObject("scratch");
        auto* stage = scratch->AddComponent<Plexa::Stage>();
        const auto bytes =
            Plexa::LevelSource::Compile(sources[i], "test level", *stage, Plexa::ItemInstantiator::Func());
        rt.DestroyImmediate(scratch);
        const std::filesystem::path file = dir / "Levels/main" / ("level_" + std::to_string(i + 1) + ".txt");
        ASSERT_TRUE(engine::Storage::WriteAllBytes(file, bytes.data(), bytes.size()));
      }
    }
    engine::Storage::SetDataFolder(dir);
  }
  static void TearDownTestSuite() {
    engine::Storage::SetDataFolder({});
    engine::Log::SetStderr(true);
    std::filesystem::remove_all(dir);
  }
  static void Write(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, text));
  }
  static Autoplayer::Options Quick() {
    Autoplayer::Options o;
    o.timeLimit = 90;
    o.forecastSeconds = 60;
    return o;
  }
};

}  // namespace

TEST_F(AutoplayerTest, EachLevelIsWonUnseenOnTheStealthRouteAndWonOnTheFightRoute) {
  for (size_t i = 0; i < Cases().size(); ++i) {
    const Case& c = Cases()[i];
    SCOPED_TRACE(c.name);
    const int64_t level = static_cast<int64_t>(i + 1);
    const LevelReport stealth = Autoplayer::Play(level, Route::Stealth, Quick());
    EXPECT_TRUE(stealth.won) << stealth.MachineLine();
    EXPECT_FALSE(stealth.alarm) << stealth.MachineLine();
    EXPECT_GE(stealth.kills, c.kills) << stealth.MachineLine();
    EXPECT_EQ(stealth.shots, 0);
    EXPECT_EQ(stealth.health, 100);
    EXPECT_GT(stealth.seconds, 5) << "a chest to open and 28 units to walk";
    const LevelReport fight = Autoplayer::Play(level, Route::Fight, Quick());
    EXPECT_TRUE(fight.won) << fight.MachineLine();
    EXPECT_TRUE(fight.Meets(false));
  }
}

// A level held in memory (an editor's play-test, "Can it be won?") is played
// on both routes as a shipped one is: the patrol's hall, as level 1 of a
// data folder of its own.
TEST_F(AutoplayerTest, ALevelHeldInMemoryIsPlayedAsAShippedOneIs) {
  const Ombrel::LevelChoice held = Ombrel::LevelChoice::Source(Hall(Cases()[1].extra), "held level");
  const LevelReport stealth = Autoplayer::Play(held, Route::Stealth, Quick());
  EXPECT_TRUE(stealth.won) << stealth.MachineLine();
  EXPECT_FALSE(stealth.alarm) << stealth.MachineLine();
  EXPECT_EQ(stealth.level, 1);
  const LevelReport fight = Autoplayer::Play(held, Route::Fight, Quick());
  EXPECT_TRUE(fight.won) << fight.MachineLine();
  EXPECT_EQ(engine::Storage::DataFolder(), dir) << "the suite's data folder is back";
}

// A forecast of 25 s runs short after 5 s and is recorded again, longer,
// the play so far replayed frame by frame: the play goes on as before.
TEST_F(AutoplayerTest, AForecastThatRunsOutIsRecordedAgainAndThePlayGoesOn) {
  Autoplayer::Options shortSighted = Quick();
  shortSighted.forecastSeconds = 25;
  std::vector<std::string> lines;
  shortSighted.trace = [&lines](const std::string& line) { lines.push_back(line); };
  const LevelReport r = Autoplayer::Play(2, Route::Stealth, shortSighted);
  EXPECT_TRUE(r.won) << r.MachineLine();
  EXPECT_FALSE(r.alarm) << r.MachineLine();
  int recorded = 0, ranShort = 0;
  for (const std::string& line : lines) {
    recorded += line.find("forecast of") != std::string::npos;
    ranShort += line.find("@300: the forecast runs out") != std::string::npos;
  }
  EXPECT_EQ(recorded, 2);
  EXPECT_EQ(ranShort, 1);
}

TEST_F(AutoplayerTest, APlayIsTheSameEveryTime) {
  const LevelReport a = Autoplayer::Play(1, Route::Fight, Quick());
  const LevelReport b = Autoplayer::Play(1, Route::Fight, Quick());
  EXPECT_TRUE(a.alarm) << "he walked into the guard's view and fought";
  EXPECT_GT(a.shots, 0);
  EXPECT_EQ(a.MachineLine(), b.MachineLine());
}

TEST_F(AutoplayerTest, AChestTheBodyCannotReachEndsThePlayAtOnceSayingWhere) {
  const int64_t walled = static_cast<int64_t>(Cases().size() + 1);
  for (Route route : {Route::Fight, Route::Stealth}) {
    const LevelReport r = Autoplayer::Play(walled, route, Quick());
    EXPECT_FALSE(r.won);
    EXPECT_LT(r.seconds, 1);
    EXPECT_NE(r.note.find("no way for the body to chest 1 at (0.0, 18.0)"), std::string::npos) << r.note;
    EXPECT_FALSE(r.Meets(false));
  }
}

// A won play written as a recording is played back by the game program to
// the same end: the fight on the guard's level, and the stealth play past the
// patrol whose forecast runs out, so its last session replays the play so
// far before going on; only that session's input is the recording.
TEST_F(AutoplayerTest, ARecordedWinReplaysInTheProgramToTheSameStateHash) {
  struct Play {
    const char* name;
    int64_t level;
    Route route;
    float forecastSeconds;
  };
  const Play plays[] = {{"fight", 1, Route::Fight, 60}, {"stealth, forecast again", 2, Route::Stealth, 25}};
  for (const Play& p : plays) {
    SCOPED_TRACE(p.name);
    Autoplayer::Options o = Quick();
    o.forecastSeconds = p.forecastSeconds;
    o.record = dir / ("bot_" + std::to_string(p.level) + ".txt");
    const LevelReport r = Autoplayer::Play(p.level, p.route, o);
    ASSERT_TRUE(r.won) << r.MachineLine();
    ASSERT_EQ(r.stateHash.size(), 16u) << r.MachineLine();
    const auto text = engine::Storage::ReadAllText(o.record);
    ASSERT_TRUE(text);
    const Ombrel::InputRecording rec = Ombrel::InputRecording::Parse(*text, o.record.string());
    EXPECT_EQ(rec.level, p.level);
    EXPECT_EQ(rec.settings, (std::map<std::string, std::string>{{"level", std::to_string(p.level)}}));
    EXPECT_EQ(Ombrel::SessionState::Hex(rec.stateHash), r.stateHash);
    // Boot frames first, then the play.
    EXPECT_GT(rec.frameCount, static_cast<int>(r.seconds * 60));
    EXPECT_LT(rec.frameCount, static_cast<int>(r.seconds * 60) + 600);

    const ProgramRun run = ProgramRun::Of("XDG_DATA_HOME='" + (dir / "user").string() + "' '" OMBREL_PROGRAM
                                          "' --headless --data '" + dir.string() + "' --replay '" +
                                          o.record.string() + "'");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("The replay ends as recorded"), std::string::npos) << run.output;
    EXPECT_EQ(run.LastLine(), "[info] state hash " + r.stateHash) << run.output;
  }
}

// The soak over two rounds: the patrol level won each round with a pause
// after it, one death a round retried through a tap, the resident size read
// per round; the walled-across level counts as a failure, and only
// warnings on the expected list pass.
TEST_F(AutoplayerTest, ASoakPlaysRoundsDiesAndRetriesAndReportsWhatWentWrong) {
  Ombrel::Bot::Soak::Options o;
  o.rounds = 2;
  o.levels = {2};
  // This data folder has no texts, no localization and no settings.
  o.expectedLines = {"Localization", "settings.json' could not be read"};
  const Ombrel::Bot::Soak::Result passed = Ombrel::Bot::Soak::Run(o);
  for (const std::string& line : passed.failures) ADD_FAILURE() << line;
  for (const std::string& line : passed.unexpected) ADD_FAILURE() << line;
  ASSERT_EQ(passed.residentMB.size(), 2u);
  EXPECT_GT(passed.residentMB[0], 0);
  EXPECT_NE(passed.Curve().find("round 2: "), std::string::npos);

  o.rounds = 1;
  o.levels = {5};
  const Ombrel::Bot::Soak::Result walled = Ombrel::Bot::Soak::Run(o);
  ASSERT_EQ(walled.failures.size(), 1u);
  EXPECT_NE(walled.failures[0].find("level 5 fight: not won"), std::string::npos) << walled.failures[0];
  EXPECT_FALSE(walled.Passed(o.growthLimitMB));

  // The retry through the tap on its own.
  EXPECT_EQ(Ombrel::Bot::Soak::DieAndRetry(3), "");
}

TEST(SoakResultTest, GrowthIsMeasuredFromRoundOneAndExpectedLinesMatchByText) {
  Ombrel::Bot::Soak::Result r;
  r.residentMB = {100};
  EXPECT_EQ(r.GrowthMB(), 0);
  r.residentMB = {100, 103, 102};
  EXPECT_DOUBLE_EQ(r.GrowthMB(), 3);
  EXPECT_TRUE(r.Passed(5));
  EXPECT_FALSE(r.Passed(2));
  r.unexpected.push_back("round 1, level 1 fight: warning: x");
  EXPECT_FALSE(r.Passed(5));

  const std::vector<std::string> expected = {"no ad ready", ""};
  EXPECT_TRUE(Ombrel::Bot::Soak::IsExpected("Ads: no ad ready for interstitial", expected));
  EXPECT_FALSE(Ombrel::Bot::Soak::IsExpected("Save failed", expected));  // an empty entry matches nothing
}
