/*
 * Checks the text form of a recorded play session and its two users: the recorder that fills an
 * InputRecording and the replay that feeds one back. Recordings pass through Write and Parse, and
 * the result is compared by value, by text or by error message. The pointer test drives the static
 * engine::Input twice, first by hand and then from the parsed text, so it relies on BeginFrame
 * opening each frame and on Reset between the passes. The last tests cover a replay cut short and
 * the switches that may accompany a replay or a recording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/InputRecording.h"
#include "game/SessionRecorder.h"
#include "game/SessionReplay.h"

using Ombrel::InputRecording;

namespace {

// The malformed cases below edit the text written from these values, such as "seed 42" and
// "270.25", so a change here must be matched there.
InputRecording Sample() {
  InputRecording r;
  r.version = "2.1 beta";
  r.content = 0x0123456789abcdefull;
  r.level = 7;
  r.seed = 42;
  r.width = 720, r.height = 1280;
  r.step = 1.0f / 60.0f;
  r.settings = {{"alarm", "2.5"}, {"routes", "1"}};
  // Frame numbers may have gaps: 3, 9 and 10 carry input, and the numbers between stand for frames
  // without any.
  InputRecording::Frame press;
  press.frame = 3, press.down = press.held = true, press.position = {270.25f, 300.1f};
  InputRecording::Frame tap;  // pressed and released within one frame, with two keys
  tap.frame = 9, tap.down = tap.up = true, tap.position = {0.1f, 959.9f};
  tap.keyCount = 2, tap.keys[0] = 'l', tap.keys[1] = 1073741906;
  InputRecording::Frame hover;
  hover.frame = 10, hover.position = {-3, 1e-7f};
  hover.keyCount = 1, hover.keys[0] = -1073741906;  // released
  hover.wheel = -2.5f;
  hover.stick = {0.3f, -1};
  r.frames = {press, tap, hover};
  // Two quiet frames follow the last input, in frame 10. Cutting the count to 9, as a case below
  // does, leaves that input past the end.
  r.frameCount = 12;
  r.outcome = "level main 7, no alarm, player alive with 100 health";
  r.stateHash = 0xfedcba9876543210ull;
  r.ended = true;
  return r;
}

// Goes from values to text and back. Floats such as 0.1f and 1e-7f have no short exact decimal
// form, so equality here needs Write to print enough digits to restore the same bits.
TEST(RecordingFormatTest, EveryFieldReadsBackExactly) {
  const InputRecording a = Sample();
  const InputRecording b = InputRecording::Parse(a.Write(), "sample");
  EXPECT_EQ(b.version, a.version);
  EXPECT_EQ(b.content, a.content);
  // Sample never assigns levelType, so this is the value a recording carries when nobody sets one.
  EXPECT_EQ(b.levelType, "main");
  EXPECT_EQ(b.level, 7);
  EXPECT_EQ(b.seed, 42u);
  EXPECT_EQ(b.width, 720);
  EXPECT_EQ(b.height, 1280);
  EXPECT_EQ(b.step, a.step);
  EXPECT_EQ(b.settings, a.settings);
  ASSERT_EQ(b.frames.size(), a.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    const auto &x = a.frames[i], &y = b.frames[i];
    EXPECT_EQ(y.frame, x.frame);
    EXPECT_EQ(y.down, x.down);
    EXPECT_EQ(y.held, x.held);
    EXPECT_EQ(y.up, x.up);
    EXPECT_EQ(y.position, x.position);  // bit for bit
    ASSERT_EQ(y.keyCount, x.keyCount);
    for (int k = 0; k < x.keyCount; ++k) EXPECT_EQ(y.keys[k], x.keys[k]);
    EXPECT_EQ(y.wheel, x.wheel);
    EXPECT_EQ(y.stick, x.stick);
  }
  EXPECT_EQ(b.frameCount, 12);
  EXPECT_EQ(b.outcome, a.outcome);
  EXPECT_EQ(b.stateHash, a.stateHash);
  // Comparing the two texts also catches a written field that the checks above do not name.
  EXPECT_EQ(b.Write(), a.Write());

  engine::AppOptions options;
  b.ApplyTo(options);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.frames, 12);
  EXPECT_TRUE(options.fixedStep);
  EXPECT_EQ(options.settings, a.settings);
}

TEST(RecordingFormatTest, MalformedRecordingsAreRefusedWithTheLine) {
  const std::string good = Sample().Write();
  // Changes the first match only. " 1073741906" with its leading space finds the key press of
  // frame 9, not the negative code of frame 10. If the text is no longer in the recording, find
  // gives npos and std::string::replace throws, so a stale case fails instead of parsing the good
  // text.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"empty", "", "not a recording"},
      {"another file", "{\"levelType\": \"main\"}\n", "sample:1: this is not a recording"},
      {"newer format", replace("ombrel-recording 1", "ombrel-recording 2"), "sample:1: recording format 2"},
      {"unknown header", replace("seed 42", "sead 42"), "sample:5: unknown line"},
      {"frames out of order", replace("9 DU", "2 DU"), "sample:12: frames out of order"},
      {"bad pointer state", replace("3 DH", "3 DD"), "bad pointer state 'DD'"},
      {"bad position", replace("270.25", "27O"), "bad pointer position"},
      {"key code 0", replace(" 1073741906", " 0"), "bad key"},
      {"stick off its range", replace(" 1073741906", " 1073741906 s 0.5 1.5"), "bad stick"},
      {"stick before a key", replace(" 1073741906", " s 0.5 0.5 1073741906"), "bad stick"},
      {"wheel without a turn", replace(" 1073741906", " 1073741906 w"), "bad wheel"},
      {"wheel of nothing", replace(" 1073741906", " 1073741906 w 0"), "bad wheel"},
      {"wheel before a key", replace(" 1073741906", " w 1 1073741906"), "bad wheel"},
      {"input after the end", replace("end 12", "end 9"), "input after the last frame"},
      {"unfinished", good.substr(0, good.find("end 12")), "the recording is unfinished"},
      {"no state hash", good.substr(0, good.find("state hash")), "the recording is unfinished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      InputRecording::Parse(c.text, "sample");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The pointer events of one frame, as a person's hand can give them.
enum class Ev { Press, Move, Release };
struct Step {
  Ev ev;
  float x, y;
};

// Keeps the order of the steps, which decides how the frame ends: release then press leaves the
// pointer down, press then release leaves it lifted.
void Feed(const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (s.ev == Ev::Press) engine::Input::OnPointerPress({s.x, s.y});
    if (s.ev == Ev::Move) engine::Input::OnPointerMove({s.x, s.y});
    if (s.ev == Ev::Release) engine::Input::OnPointerRelease({s.x, s.y});
  }
}

TEST(RecordingFormatTest, EveryPointerKeyWheelAndStickSequenceWithinAFrameReplaysAsTheGameSawIt) {
  // Frames of events, played once by hand and recorded, then replayed from
  // the written file: each frame the game must read the same pointer.
  const std::vector<std::vector<Step>> frames = {
      {},
      {{Ev::Press, 10, 20}},
      {{Ev::Move, 11, 21}, {Ev::Move, 15, 30}},
      {},
      {{Ev::Release, 15, 31}, {Ev::Press, 40, 50}},  // lifted and put down again
      {{Ev::Release, 41, 50}},
      {{Ev::Press, 60, 70}, {Ev::Release, 61, 70}},  // a tap within a frame
      {{Ev::Move, 100, 100}},                        // hovering
      {{Ev::Press, 5, 5}, {Ev::Release, 5, 5}, {Ev::Press, 6, 6}},
      {},
  };
  // Keys pressed (a negative code: released) and the stick, frame by frame.
  const std::vector<std::vector<int>> keys = {{}, {'l'}, {}, {'w'}, {}, {'n', 'g', -'w'}, {}, {}, {}, {}};
  // Pushed in frames 7 and 8 and back at rest in 9, so the replay must both hold the stick over a
  // frame and let it go.
  const engine::Vec2 rest(0, 0), pushed(0.5f, -1);
  const std::vector<engine::Vec2> sticks = {rest, rest, rest, rest, rest, rest, pushed, pushed, rest, rest};
  // Frames 2 to 9 each get an event of some kind, while 1 and 10 get none. That gives the 8
  // recorded frames expected below, even though the pointer is still down in frame 10.
  const std::vector<float> wheels = {0, 0, 0, 2, 0, 0, 0, -1, 0, 0};
  // What the game can read in one frame. wHeld is kept apart from the key lists because a key held
  // over from an earlier frame shows in neither. The defaulted comparison is exact, floats
  // included.
  struct Seen {
    bool down, held, up;
    engine::Vec2 pos;
    std::vector<int> keys, released;
    bool wHeld;
    float wheel;
    engine::Vec2 stick;
    bool operator==(const Seen&) const = default;
  };
  // The keys are copied into vectors the snapshot owns, since it is compared long after the input
  // has moved on.
  auto see = [] {
    const auto k = engine::Input::KeysDown();
    const auto u = engine::Input::KeysUp();
    return Seen{engine::Input::PointerDown(), engine::Input::PointerHeld(),    engine::Input::PointerUp(),
                engine::Input::PointerPosition(), std::vector<int>(k.begin(), k.end()),
                std::vector<int>(u.begin(), u.end()), engine::Input::KeyHeld('w'), engine::Input::WheelDelta(),
                engine::Input::Stick()};
  };

  const engine::Runtime rt;  // whose input is fed
  engine::AppOptions options;
  Ombrel::SessionRecorder recorder("unused", options);
  std::vector<Seen> live;
  for (size_t i = 0; i < frames.size(); ++i) {
    // BeginFrame must come before the events, and both the snapshot and the capture after them, so
    // that they describe the same complete frame.
    engine::Input::BeginFrame();
    Feed(frames[i]);
    for (int k : keys[i]) {
      if (k > 0)
        engine::Input::OnKeyPress(k);
      else
        engine::Input::OnKeyRelease(-k);
    }
    engine::Input::OnStickMove(sticks[i]);
    if (wheels[i] != 0) engine::Input::OnWheel(wheels[i]);
    live.push_back(see());
    recorder.CaptureFrame(static_cast<int>(i) + 1);
  }
  // The recorder is not finished here, so the test sets the frame count and the end mark itself;
  // Parse refuses a recording without its end.
  InputRecording written = recorder.Recording();
  written.frameCount = static_cast<int>(frames.size());
  written.ended = true;
  // Quiet frames leave no line.
  EXPECT_EQ(written.frames.size(), 8u);
  // Index 4 is frame 5: 'w' goes down in frame 4 and up in frame 6, so here it is held without an
  // event of its own.
  EXPECT_TRUE(live[4].wHeld);
  EXPECT_EQ(live[5].released, std::vector<int>{'w'});

  Ombrel::SessionReplay replay(InputRecording::Parse(written.Write(), "written"));
  // The live pass ends with the pointer still down at (6, 6). Without the reset, frame 1 of the
  // replay would start from that state instead of the untouched one in live[0].
  engine::Input::Reset();
  for (size_t i = 0; i < frames.size(); ++i) {
    engine::Input::BeginFrame();
    replay.FeedFrame(static_cast<int>(i) + 1);
    EXPECT_EQ(see(), live[i]) << "frame " << i + 1;
  }
}

// The count stays at 12 while five frames are fed, so Finish must report the shortfall. Both flags
// are false, so a caller that looks only at `same` does not take a partial run for a match.
TEST(RecordingFormatTest, AReplayStoppedBeforeItsEndIsNotJudged) {
  InputRecording r = Sample();
  r.frames.clear();
  Ombrel::SessionReplay replay(r);
  for (int f = 1; f <= 5; ++f) replay.FeedFrame(f);
  engine::Runtime rt;
  const auto verdict = replay.Finish(rt);
  EXPECT_FALSE(verdict.finished);
  EXPECT_FALSE(verdict.same);
  EXPECT_NE(verdict.report.find("stopped at frame 5 of 12"), std::string::npos) << verdict.report;
}

// Seed, settings, frame count and size come from the file, so giving them beside --replay is an
// error. --headless and --screenshot are accepted.
TEST(RecordingFormatTest, ReplayOptionsComeFromTheRecordingOnly) {
  struct Case {
    std::vector<const char*> args;
    const char* error;  // empty: accepted
  } cases[] = {
      {{"--replay", "r.txt", "--headless"}, ""},
      {{"--replay", "r.txt", "--screenshot", "s.png"}, ""},
      {{"--replay", "r.txt", "--seed", "3"}, "--replay takes"},
      {{"--replay", "r.txt", "--set", "alarm=1"}, "--replay takes"},
      {{"--replay", "r.txt", "--frames", "10"}, "--replay takes"},
      {{"--replay", "r.txt", "--size", "100x100"}, "--replay takes"},
      {{"--replay", "r.txt", "--record", "s.txt"}, "cannot be used together"},
      {{"--record"}, "needs a file name"},
  };
  for (const Case& c : cases) {
    // ParseArgs expects the program name first, as main receives it.
    std::vector<char*> argv{const_cast<char*>("ombrel")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    engine::AppOptions o;
    std::string error;
    const bool ok = engine::Application::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, error);
    SCOPED_TRACE(c.args.back());
    if (*c.error == 0) {
      EXPECT_TRUE(ok) << error;
      EXPECT_TRUE(o.fixedStep);  // a replay always runs on the fixed frame
    } else {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // Recording keeps every switch and runs on the fixed frame too.
  std::vector<char*> argv{const_cast<char*>("ombrel"), const_cast<char*>("--record"), const_cast<char*>("r.txt"),
                          const_cast<char*>("--frames"), const_cast<char*>("30"), const_cast<char*>("--set"),
                          const_cast<char*>("alarm=1")};
  // Starts from fresh options, so the values checked below come from this command line. --frames,
  // refused beside --replay, is accepted here.
  engine::AppOptions o;
  std::string error;
  ASSERT_TRUE(engine::Application::ParseArgs(static_cast<int>(argv.size()), argv.data(), o, error)) << error;
  EXPECT_EQ(o.record, "r.txt");
  EXPECT_TRUE(o.fixedStep);
  EXPECT_EQ(o.frames, 30);
}

}  // namespace
