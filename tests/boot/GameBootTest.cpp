// The game booted headless in a Runtime of the boot's own, on each kind of
// level choice, from the build's data folder; what a boot refuses; and a
// boot ended and another made in the same process.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "boot/GameBoot.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "progression/Level.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/TempFolder.h"
#include "templates/GameTemplates.h"

namespace fs = std::filesystem;
using Ombrel::BootOptions;
using Ombrel::GameBoot;
using Ombrel::LevelChoice;

namespace {

// A floor, the player, a chest named "probe" and the door.
const char* kSource = R"({"levelType": "main", "items": [
  {"template": "Ground", "position": [-5, 0, -5], "payload": {"size": {"x": 10, "y": 20}}},
  {"template": "Player", "id": "player", "position": [0, 0, 0]},
  {"template": "Chest", "id": "probe", "position": [0, 0, 8]},
  {"template": "Door", "id": "exit", "position": [2.5, 0, 12]}]})";

// Compiling needs registered templates and a live stage, so a throwaway runtime supplies both. It
// is gone when the function returns, before a boot makes its own.
std::vector<uint8_t> Compiled(const std::string& source) {
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  auto* stage = scratch.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  return Plexa::LevelSource::Compile(source, "test level", *stage, Plexa::ItemInstantiator::Func());
}

class GameBootTest : public ::testing::Test {
 protected:
  // The log's stderr switch is shared by the whole process, so TearDown has to turn it back on for
  // the tests that follow.
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
  static BootOptions On(LevelChoice level) {
    BootOptions o;
    o.level = std::move(level);
    // Each boot gets an empty store of its own, which is removed when the boot ends.
    o.freshStore = true;
    return o;
  }
  testing_support::TempPersistentFolder player;  // the player's folder, never touched
};

}  // namespace

TEST_F(GameBootTest, EveryKindOfLevelChoiceBootsToItsLevelAndLeavesTheProcessAsItWas) {
  const fs::path sourceFile = player.Path() / "probe.json";
  // Both files hold the same level, one as source text and one as compiled bytes, and
  // LevelChoice::File has to take either.
  const fs::path compiledFile = player.Path() / "probe.txt";
  ASSERT_TRUE(engine::Storage::WriteAllText(sourceFile, kSource));
  const std::vector<uint8_t> bytes = Compiled(kSource);
  ASSERT_TRUE(engine::Storage::WriteAllBytes(compiledFile, bytes.data(), bytes.size()));
  struct Case {
    const char* what;
    // A function rather than a value, so each choice is made inside the loop, just before its
    // boot.
    std::function<LevelChoice()> level;
    // A level handed over by the test is played as level 1; a shipped one keeps its number.
    int64_t played;
    bool probe;  // the level holds the test's chest
  };
  const Case cases[] = {
      {"the normal start", [] { return LevelChoice::Normal(); }, 1, false},
      {"a shipped level", [] { return LevelChoice::Shipped(3); }, 3, false},
      {"a source in memory", [] { return LevelChoice::Source(kSource); }, 1, true},
      {"compiled bytes", [&] { return LevelChoice::Compiled(bytes); }, 1, true},
      {"a source file", [&] { return LevelChoice::File(sourceFile); }, 1, true},
      {"a compiled file", [&] { return LevelChoice::File(compiledFile); }, 1, true},
  };
  // Noted before the first boot, as the folder that must be in force again after each one.
  const fs::path data = engine::Storage::DataFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the inner block because they are checked once the boot has been destroyed.
    fs::path store, ownData;
    {
      // Construction alone switches the storage folders, as the checks before Start() show; the
      // closing brace of this block switches them back.
      GameBoot boot(On(c.level()));
      store = boot.PersistentFolder();
      ownData = boot.DataFolder();
      EXPECT_TRUE(fs::is_directory(store));
      EXPECT_EQ(engine::Storage::PersistentFolder(), store);
      boot.Start();
      ASSERT_TRUE(boot.StepUntilReady()) << "not ready";
      EXPECT_EQ(boot.PlayedLevel(), c.played);
      EXPECT_EQ(boot.Game()->CurrentLevel(), c.played);
      EXPECT_EQ(boot.Game()->stage->FindItemByID("probe") != nullptr, c.probe);
      // Compares two truths: the data folder differs from the shared one exactly when the level is
      // the test's own.
      EXPECT_EQ(ownData != data, c.probe) << "a level of its own gets a data folder of its own";
      EXPECT_EQ(engine::Storage::DataFolder(), ownData);
      if (c.probe) {
        EXPECT_TRUE(fs::exists(ownData / "Config/app.json")) << "the configuration came along";
      }
      const int frames = boot.FramesRun();
      // One Step() is one frame, also after the game is ready.
      boot.Step();
      EXPECT_EQ(boot.FramesRun(), frames + 1);
    }
    EXPECT_FALSE(fs::exists(store)) << "the fresh store goes with the boot";
    if (c.probe) {
      EXPECT_FALSE(fs::exists(ownData));
    }
    // The boot's destructor has run by now, so both process-wide folders must be the ones from
    // before.
    EXPECT_EQ(engine::Storage::DataFolder(), data);
    EXPECT_EQ(engine::Storage::PersistentFolder(), player.Path());
    EXPECT_FALSE(fs::exists(player.Path() / "save.dat")) << "nothing reached the player's folder";
  }
}

TEST_F(GameBootTest, ABadChoiceIsRefusedSayingWhyAndChangesNothing) {
  const fs::path data = engine::Storage::DataFolder();
  struct Case {
    const char* what;
    std::function<BootOptions()> options;
    // Only a part of the message has to match; the rest may change freely.
    const char* reason;
  };
  const Case cases[] = {
      {"an unknown switch",
       [] {
         BootOptions o = On(LevelChoice::Normal());
         o.switches["volume"] = "1";
         return o;
       },
       "--set volume=1: unknown setting"},
      {"the level as a switch",
       [] {
         BootOptions o = On(LevelChoice::Normal());
         o.switches["level"] = "2";
         return o;
       },
       "--set level=2: level is chosen when the game boots"},
      {"no level", [] { return On(LevelChoice::Shipped(0)); }, "level 0 is not a level"},
      {"a source that does not compile",
       [] { return On(LevelChoice::Source(R"({"items": [{"template": "Nothing"}]})", "broken")); }, "broken"},
      {"no frame", [] {
         BootOptions o = On(LevelChoice::Normal());
         // A frame of zero length would never move time on, so it is refused before anything runs.
         o.frameSeconds = 0;
         return o;
       },
       "frame length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // The options are made inside the try, so a refusal counts whether it comes from making the
      // choice or from the boot. Any exception other than a std::runtime_error escapes and fails
      // the test.
      GameBoot boot(c.options());
      ADD_FAILURE() << "booted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // When a constructor throws there is no finished boot to destroy, so the folders must be right
    // without its usual end.
    EXPECT_EQ(engine::Storage::DataFolder(), data);
    EXPECT_EQ(engine::Storage::PersistentFolder(), player.Path());
  }
  // A missing file is refused when the choice is made, before any boot exists.
  EXPECT_THROW(LevelChoice::File(player.Path() / "missing.json"), std::runtime_error);
}

TEST_F(GameBootTest, TheProgramsOptionsMapOntoTheBootAndBack) {
  engine::AppOptions app;
  app.width = 720;
  app.height = 1280;
  app.seed = 7;
  app.seedGiven = true;
  // The level travels among the settings here, but FromProgram() takes it out as the level choice
  // and leaves only the alarm among the switches.
  app.settings = {{"level", "5"}, {"alarm", "3"}};
  BootOptions o;
  std::string error;
  ASSERT_TRUE(BootOptions::FromProgram(app, o, error)) << error;
  EXPECT_EQ(o.level.kind, LevelChoice::Kind::Shipped);
  EXPECT_EQ(o.level.number, 5);
  EXPECT_EQ(o.switches, (std::map<std::string, std::string>{{"alarm", "3"}}));
  EXPECT_EQ(o.seed, std::optional<uint64_t>(7));
  {
    // The boot is constructed but never started; that is enough to apply the switches.
    GameBoot boot(o);
    const engine::AppOptions back = boot.AppOptions();
    // The way back puts the level among the settings again, so the map equals the one given.
    EXPECT_EQ(back.settings, app.settings);
    EXPECT_EQ(back.width, 720);
    EXPECT_EQ(back.seed, 7u);
    EXPECT_TRUE(back.seedGiven);
    EXPECT_EQ(Ombrel::DevSwitches::alarmAfterSeconds, 3.0f);
  }
  // The switch is a static that outlives the boot, so it is set by hand to keep the 3 from
  // reaching later tests.
  Ombrel::DevSwitches::alarmAfterSeconds = -1;
  app.settings = {{"level", "two"}};
  // A bad option is reported by the return value and the error text, not by an exception.
  EXPECT_FALSE(BootOptions::FromProgram(app, o, error));
  EXPECT_NE(error.find("--set level=two: level needs a whole number"), std::string::npos) << error;
}

// A play-test runs and ends, and the next boot in the same process starts
// clean: its own store, no progress of the last one.
TEST_F(GameBootTest, AGameEndedIsBootedAgainInTheSameProcess) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // The rounds go source, shipped level 2, source. Each boot is destroyed at the end of its
    // round, so there are never two at once.
    GameBoot boot(On(round == 1 ? LevelChoice::Shipped(2) : LevelChoice::Source(kSource)));
    boot.Start();
    ASSERT_TRUE(boot.StepUntilReady());
    EXPECT_EQ(boot.Game()->CurrentLevel(), round == 1 ? 2 : 1);
    // This must come before the Complete() call below, which leaves progress for the next round to
    // find if anything leaks.
    EXPECT_EQ(Vey::Level::CompletedLevels(), 0) << "the last round's progress is not here";
    Vey::Level::Complete(5, 0, 0);
    for (int i = 0; i < 30; ++i) boot.Step();
    boot.Rt().SendApplicationPause(true);  // saves
    // The progress really was written to disk, so a zero in the next round means a new store and
    // not merely a save that never happened.
    EXPECT_TRUE(fs::exists(boot.PersistentFolder() / "save.dat"));
  }
}
