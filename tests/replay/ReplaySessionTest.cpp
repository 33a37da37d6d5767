// Whole sessions: the game played headless through engine::Application as
// the program plays it, recorded, then replayed in this process and by the
// program itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "boot/GameBoot.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"
#include "game/InputRecording.h"
#include "game/SessionRecorder.h"
#include "game/SessionReplay.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace fs = std::filesystem;
using Ombrel::InputRecording;

namespace {

// A floor with the player and a wall across the way up; level 2 is wider.
std::string Level(float width) {
  // std::to_string writes 10 as "10.000000", which is still a valid JSON number.
  const std::string w = std::to_string(width);
  return R"({"levelType": "main", "items": [
    {"template": "Ground", "position": [-5, 0, -5], "payload": {"size": {"x": )" + w + R"(, "y": 20}}},
    {"template": "Player", "id": "player", "position": [0, 0, 0]},
    {"template": "WallHorizontal", "position": [0, 0, 4], "payload": {"size": 4}}]})";
}

using testing_support::ProgramRun;

// The boot of the program's run of `o`.
Ombrel::BootOptions ProgramBoot(const engine::AppOptions& o) {
  Ombrel::BootOptions boot;
  std::string error;
  EXPECT_TRUE(Ombrel::BootOptions::FromProgram(o, boot, error)) << error;
  return boot;
}

class ReplaySessionTest : public ::testing::Test {
 protected:
  fs::path dir;  // the data folder, with the user folder of the program's runs inside

  void SetUp() override {
    dir = fs::temp_directory_path() / ("replay_test_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Write("Config/app.json",
          R"({"attributionDevKey": "AbCdEfGhIjKlMnOpQrStUv", "storeIdentifier": "com.test.app", "socialAppId": "1",)"
          R"( "securePrefsKey": "replay test k 01", "securePrefsSerializeKey": "replay test k 02",)"
          R"( "appVersion": "9.9"})");
    Write("Chapters/main.json", R"({"chapters": [{"levelType": "main", "levelCount": 2}]})");
    CompileLevel(1, Level(10));
    CompileLevel(2, Level(14));
    engine::Log::SetStderr(false);
  }
  void TearDown() override {
    engine::Log::SetStderr(true);
    engine::Storage::SetDataFolder({});
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(engine::Storage::WriteAllText(dir / rel, text));
  }
  void CompileLevel(int n, const std::string& source) {
    engine::Runtime scratch;
    Ombrel::RegisterGameTemplates();
    auto* stage = scratch.CreateObject("scratch")->AddComponent<Plexa::Stage>();
    const auto bytes = Plexa::LevelSource::Compile(source, "test level", *stage, Plexa::ItemInstantiator::Func());
    ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / ("Levels/main/level_" + std::to_string(n) + ".txt"),
                                               bytes.data(), bytes.size()));
  }

  // The program's headless session in this process, on a fresh store, with
  // `drive` feeding engine::Input at the start of every frame.
  Ombrel::SessionState Record(const fs::path& file, int frames, const std::function<void(int)>& drive) {
    testing_support::TempPersistentFolder store;
    engine::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = dir.string();
    o.record = file.string();
    o.fixedStep = true;
    Ombrel::GameBoot boot(ProgramBoot(o));  // goes after the program's Runtime
    engine::Application app(o);
    Ombrel::SessionRecorder recorder(file, o);
    Ombrel::SessionState state;
    app.SetFrameInputHook([&](engine::Runtime&, int frame) {
      drive(frame);
      recorder.CaptureFrame(frame);
    });
    app.SetEndHook([&](engine::Runtime& rt) { EXPECT_TRUE(recorder.Finish(rt, state)); });
    EXPECT_EQ(app.Run([&boot](engine::Runtime& rt) { boot.Boot(rt); }), 0);
    return state;
  }
  Ombrel::SessionReplay::Verdict Replay(const fs::path& file) {
    testing_support::TempPersistentFolder store;
    const auto text = engine::Storage::ReadAllText(file);
    EXPECT_TRUE(text);
    Ombrel::SessionReplay replay(InputRecording::Parse(text.value_or(""), file.string()));
    engine::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    replay.Recording().ApplyTo(o);
    Ombrel::GameBoot boot(ProgramBoot(o));  // goes after the program's Runtime
    engine::Application app(o);
    std::optional<Ombrel::SessionReplay::Verdict> verdict;
    app.SetFrameInputHook([&](engine::Runtime&, int frame) { replay.FeedFrame(frame); });
    app.SetEndHook([&](engine::Runtime& rt) { verdict = replay.Finish(rt); });
    EXPECT_EQ(app.Run([&boot](engine::Runtime& rt) { boot.Boot(rt); }), 0);
    return verdict.value_or(Ombrel::SessionReplay::Verdict{});
  }
  // The game program itself, headless, on the test's data and a user folder of its own.
  ProgramRun Program(const std::string& args) {
    return ProgramRun::Of("XDG_DATA_HOME='" + (dir / "user").string() + "' '" OMBREL_PROGRAM "' --headless --data '" +
                          dir.string() + "' " + args);
  }
  std::string Read(const fs::path& file) { return engine::Storage::ReadAllText(file).value_or(""); }
};

// A drag up and to the right into the wall, a stop, and a drag to the left.
void Drag(int frame) {
  if (frame == 30) engine::Input::OnPointerPress({270, 300});
  // The pointer moves half a unit across and one up per frame: (270.5, 301) at frame 31 and
  // (329.5, 419) at frame 149. The release at (330, 420) continues the same line.
  if (frame > 30 && frame < 150) engine::Input::OnPointerMove({270.0f + (frame - 30) * 0.5f, 300.0f + (frame - 30)});
  if (frame == 150) engine::Input::OnPointerRelease({330, 420});
  if (frame == 170) engine::Input::OnPointerPress({300, 300});
  // The pointer jumps to one spot and stays there until the release, so these held frames share
  // one position that can be searched for in the file.
  if (frame > 170 && frame < 220) engine::Input::OnPointerMove({250, 305});
  if (frame == 220) engine::Input::OnPointerRelease({250, 305});
}

TEST_F(ReplaySessionTest, ARecordedDragSessionReplaysToTheSameHashHereAndInTheProgram) {
  const fs::path file = dir / "drag.txt";
  const Ombrel::SessionState recorded = Record(file, 260, Drag);
  const InputRecording rec = InputRecording::Parse(Read(file), "drag");
  EXPECT_EQ(rec.stateHash, recorded.hash);
  EXPECT_EQ(rec.frameCount, 260);
  EXPECT_EQ(rec.level, 1);
  EXPECT_EQ(rec.version, "9.9");
  EXPECT_EQ(rec.outcome, "level main 1, no alarm, player alive with 100 health");
  // The first drag alone moves the pointer in 119 frames, 31 to 149.
  EXPECT_GT(rec.frames.size(), 100u);

  // The drag is what the hash tells apart: a session without it ends elsewhere.
  const Ombrel::SessionState still = Record(dir / "still.txt", 260, [](int) {});
  // Both sessions have the same length and content, so only the input can cause the difference.
  // Without this check a hash that never changed would pass all the comparisons below.
  EXPECT_NE(still.hash, recorded.hash);

  const auto verdict = Replay(file);
  EXPECT_TRUE(verdict.finished);
  EXPECT_TRUE(verdict.same) << verdict.report;
  EXPECT_EQ(verdict.state.hash, recorded.hash);

  // The separate process shows that the hash does not depend on anything left in this one by the
  // recording.
  const ProgramRun run = Program("--replay '" + file.string() + "'");
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.LastLine(), "[info] state hash " + recorded.HashHex()) << run.output;
  EXPECT_NE(run.output.find("The replay ends as recorded"), std::string::npos);
}

TEST_F(ReplaySessionTest, ATamperedRecordingReportsBothHashesAndFails) {
  const fs::path file = dir / "drag.txt";
  const Ombrel::SessionState recorded = Record(file, 260, Drag);
  // The second drag goes right instead of left.
  std::string text = Read(file);
  // Both texts are 10 characters long, and the new one does not contain the old, so searching on
  // from the same place ends the loop. The "H" limits the change to lines where the pointer is
  // held.
  size_t changed = 0;
  for (size_t at = 0; (at = text.find(" H 250 305", at)) != std::string::npos; ++changed)
    text.replace(at, 10, " H 350 305");
  // With no line changed, the program would replay the original and the test would prove nothing.
  ASSERT_GT(changed, 0u);
  Write("tampered.txt", text);

  const ProgramRun run = Program("--replay '" + (dir / "tampered.txt").string() + "'");
  // Exit code 3 stands for a replay that ran to its end but differs; a match gives 0.
  EXPECT_EQ(run.code, 3) << run.output;
  EXPECT_NE(run.output.find("[error] The replay differs from its recording: recorded: state hash " +
                            recorded.HashHex()),
            std::string::npos)
      << run.output;
  const std::string last = run.LastLine();
  ASSERT_EQ(last.rfind("[info] state hash ", 0), 0u) << run.output;
  // 18 is the length of "[info] state hash ", so the bare hash remains.
  const std::string replayed = last.substr(18);
  EXPECT_NE(replayed, recorded.HashHex());
  EXPECT_NE(run.output.find("replayed: state hash " + replayed), std::string::npos);
  // The content is the same, so the report blames nothing else.
  EXPECT_EQ(run.output.find("other game content"), std::string::npos);
}

TEST_F(ReplaySessionTest, AReplayAfterALevelChangedSaysSo) {
  const fs::path file = dir / "drag.txt";
  // The recording has to be made first, as it stores the content value of the level before the
  // change.
  Record(file, 260, Drag);
  // The wall moves closer: the same drag now ends elsewhere.
  CompileLevel(1, Level(10).replace(Level(10).find("[0, 0, 4]"), 9, "[0, 0, 2]"));
  // Changed content brings a warning, not a refusal: the replay still runs, and still ends with
  // its hash line.
  const ProgramRun run = Program("--replay '" + file.string() + "'");
  EXPECT_EQ(run.code, 3) << run.output;
  EXPECT_NE(run.output.find("[warning] Replaying " + file.string() +
                            ": the recording was made with other game content (version 9.9, content "),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("The replay differs from its recording"), std::string::npos);
  EXPECT_EQ(run.LastLine().rfind("[info] state hash ", 0), 0u);
}

TEST_F(ReplaySessionTest, TheProgramRecordsHeadlessWithFramesAndSwitches) {
  const fs::path file = dir / "switches.txt";
  // Here the program does the recording itself, so the switches take the whole way from the
  // command line into the file and back out in the replay.
  const ProgramRun rec = Program("--frames 150 --record '" + file.string() + "' --set alarm=0.5 --set level=2 --set routes=1");
  ASSERT_EQ(rec.code, 0) << rec.output;
  const InputRecording r = InputRecording::Parse(Read(file), "switches");
  EXPECT_EQ(r.frameCount, 150);
  EXPECT_EQ(r.level, 2);
  // Values stay text, as typed, and the map sorts by name, so the order of the switches does not
  // matter.
  const std::map<std::string, std::string> switches{{"alarm", "0.5"}, {"level", "2"}, {"routes", "1"}};
  EXPECT_EQ(r.settings, switches);
  EXPECT_EQ(r.outcome, "level main 2, alarm raised, player alive with 100 health");
  EXPECT_EQ(rec.LastLine(), "[info] state hash " + Ombrel::SessionState::Hex(r.stateHash));

  // No switches are passed this time. That level 2 starts anyway shows they were taken from the
  // recording.
  const ProgramRun replay = Program("--replay '" + file.string() + "'");
  EXPECT_EQ(replay.code, 0) << replay.output;
  EXPECT_EQ(replay.LastLine(), rec.LastLine());
  EXPECT_NE(replay.output.find("Level main 2 is ready"), std::string::npos);

  // A recording into a folder that is not there is refused before playing.
  const ProgramRun bad = Program("--frames 5 --record '" + (dir / "no/such/r.txt").string() + "'");
  // Exit code 2 keeps a refused start apart from a replay that differs, which gives 3.
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.output.find("there is no folder"), std::string::npos) << bad.output;
}

}  // namespace

namespace {

// The segment class a fresh store draws, from the verbose log; "" when none shows.
std::string SegmentClassOf(const ProgramRun& run) {
  const std::string tag = "Segment Class: ";
  const size_t at = run.output.find(tag);
  if (at == std::string::npos) return "";
  const size_t from = at + tag.size();
  return run.output.substr(from, run.output.find('\n', from) - from);
}

// Fresh installations do not all draw the same: without --seed a run draws
// from the system's entropy, while a recording keeps its fixed seed and
// --seed repeats a draw. The class is stored: the next run reads it back.
TEST_F(ReplaySessionTest, FreshInstallationsDrawTheirSegmentClassFromEntropyUnlessSeeded) {
  auto run = [&](const std::string& user, const std::string& args) {
    return ProgramRun::Of("XDG_DATA_HOME='" + (dir / user).string() + "' '" OMBREL_PROGRAM "' --headless --data '" +
                          dir.string() + "' --frames 3 --set verbose=1 " + args);
  };
  std::set<std::string> drawn;
  std::string listed, firstClass;
  for (int i = 0; i < 10; ++i) {
    const ProgramRun r = run("fresh_" + std::to_string(i), "");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string segment = SegmentClassOf(r);
    ASSERT_EQ(segment.rfind("class_", 0), 0u) << r.output;
    drawn.insert(segment);
    listed += segment + " ";
    if (i == 0) firstClass = segment;
  }
  // Five classes: ten equal draws would come once in about 4 million.
  EXPECT_GE(drawn.size(), 2u) << listed;

  EXPECT_EQ(SegmentClassOf(run("seeded_a", "--seed 7")), SegmentClassOf(run("seeded_b", "--seed 7")));
  const fs::path file = dir / "rec.txt";
  const ProgramRun recorded = run("recorded", "--record '" + file.string() + "'");
  EXPECT_EQ(InputRecording::Parse(Read(file), "rec").seed, 1u);
  EXPECT_EQ(SegmentClassOf(recorded), SegmentClassOf(run("seeded_c", "--seed 1")));

  EXPECT_EQ(SegmentClassOf(run("fresh_0", "--seed 99")), firstClass) << "kept from its first run";
}

TEST_F(ReplaySessionTest, HelpAndVersionPrintAndExitWithoutPlaying) {
  const ProgramRun help = Program("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* part : {"--seed N", "--replay FILE", "dev=1", "level=N"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part << "\n" << help.output;
  const ProgramRun version = Program("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, "ombrel 9.9\n");
  const ProgramRun wrong = Program("--versoin");
  EXPECT_EQ(wrong.code, 2);
  EXPECT_NE(wrong.output.find("unknown option --versoin"), std::string::npos) << wrong.output;
}

}  // namespace
