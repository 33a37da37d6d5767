/*
 * Starts coroutines on a component, steps a simulated Runtime frame by frame, and checks when each
 * one resumes, what stops it and how errors leave it. A routine runs inside StartRoutine up to its
 * first wait, so its side effects show before a frame has passed; later parts run from the
 * harness's frames. The routines report through references to locals of the test or through a
 * shared log, so the expected values count the start as well as the frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/Harness.h"

using engine::Component;
using engine::Object;
using engine::Routine;
using testing_support::Harness;

namespace {

// Shared by the component and the routine below, and outlives each test. Host appends to it in
// whichever test it runs, so a test that compares the log must clear it first.
std::vector<std::string> g_log;

class Host : public Component {
 public:
  void Update() override { g_log.push_back("Update"); }
  void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

Routine Waits() {
  g_log.push_back("begin");
  co_await engine::WaitFrame();
  g_log.push_back("frame");
  co_await engine::WaitFixedStep();
  g_log.push_back("fixed");
  co_await engine::WaitEndOfFrame();
  g_log.push_back("end-of-frame");
}

TEST(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame) {
  Harness h(0.02f);
  g_log.clear();
  auto* host = Object::Create("host")->AddComponent<Host>();
  host->StartRoutine(Waits());
  EXPECT_EQ(g_log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
  h.Frame();
  h.Frame();
  // The frame wait ends between Update and LateUpdate. By then frame 1's fixed step has passed, so
  // "fixed" comes in frame 2, ahead of Update, and the end-of-frame wait begun there ends in that
  // same frame, after LateUpdate.
  const std::vector<std::string> expected = {"begin",  "Update", "frame", "LateUpdate",  // frame 1
                                             "fixed",  "Update", "LateUpdate", "end-of-frame"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(h.Rt().RunningRoutineCount(), 0u);
}

// Writes through the caller's int, which must therefore outlive the last resume. Stage 1 means
// started and waiting, 2 means the wait is over.
Routine Sleep(float seconds, bool realtime, int& stage) {
  stage = 1;
  if (realtime)
    co_await engine::WaitRealtime(seconds);
  else
    co_await engine::WaitSeconds(seconds);
  stage = 2;
}

TEST(RoutineTest, ScaledAndRealTimeWaits) {
  struct Case {
    const char* name;
    bool realtime;
    float timeScale;
    int framesBefore;  // frames of 0.1 s that still leave it waiting
  };
  // The wait is 0.5 s. At scale 1 a frame adds 0.1 s, so the fifth ends it; at half speed a frame
  // adds 0.05 s, so the tenth does. The real-time wait ignores the scale and again ends on the
  // fifth.
  const Case cases[] = {{"scaled", false, 1.0f, 4}, {"scaled at half speed", false, 0.5f, 9}, {"real", true, 0.5f, 4}};
  for (const Case& c : cases) {
    Harness h(0.1f);
    engine::Time::SetTimeScale(c.timeScale);
    int stage = 0;
    Object::Create("host")->AddComponent<Host>()->StartRoutine(Sleep(0.5f, c.realtime, stage));
    h.Frames(c.framesBefore);
    EXPECT_EQ(stage, 1) << c.name;
    h.Frame();
    EXPECT_EQ(stage, 2) << c.name;
  }
}

TEST(RoutineTest, TimeScaleZeroHoldsScaledWaits) {
  Harness h(0.1f);
  int stage = 0;
  Object::Create("host")->AddComponent<Host>()->StartRoutine(Sleep(0.2f, false, stage));
  engine::Time::SetTimeScale(0);
  // Two seconds of frames go by, ten times the wait, yet none of it counts. Afterwards the full
  // 0.2 s is still due, which takes two frames.
  h.Frames(20);
  EXPECT_EQ(stage, 1);
  engine::Time::SetTimeScale(1);
  h.Frames(2);
  EXPECT_EQ(stage, 2);
}

// Counts once at the start and once per frame, so after n frames the counter is n + 1.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::WaitFrame();
  }
}

TEST(RoutineTest, StoppedByHandleDeactivationAndDestruction) {
  Harness h;
  int a = 0, b = 0, c = 0, d = 0;
  Object* o = Object::Create("o");
  auto* host = o->AddComponent<Host>();
  engine::RoutineHandle ha = host->StartRoutine(Forever(a));
  host->StartRoutine(Forever(b));
  h.Frames(3);
  host->StopRoutine(ha);
  h.Frames(3);
  // One at the start plus three frames gives 4, and the stop freezes it there; b went on for six
  // frames and has 7.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 7);
  o->SetActive(false);  // deactivation stops every routine of the object
  h.Frames(3);
  EXPECT_EQ(b, 7);
  o->SetActive(true);
  // The object is active again here, so the empty handle comes from the empty Routine.
  EXPECT_FALSE(static_cast<bool>(host->StartRoutine(Routine())));
  host->StartRoutine(Forever(c));
  host->SetEnabled(false);  // a disabled component's routines go on
  h.Frames(2);
  EXPECT_EQ(c, 3);
  host->SetEnabled(true);
  Object* other = Object::Create("other");
  other->AddComponent<Host>()->StartRoutine(Forever(d));
  engine::Destroy(other);
  h.Frames(3);
  EXPECT_EQ(d, 2);  // ran in the frame Destroy was asked for, then stopped
  // The one left counts in c: a was stopped by its handle, b by the deactivation and d with its
  // object.
  EXPECT_EQ(h.Rt().RunningRoutineCount(), 1u);
}

TEST(RoutineTest, InactiveObjectsCannotStartRoutines) {
  Harness h;
  engine::LogCapture log;
  Object* o = Object::Create("sleeper");
  auto* host = o->AddComponent<Host>();
  o->SetActive(false);
  int ticks = 0;
  // Calling Forever just makes the routine. Its body would begin in StartRoutine, which refuses
  // first, so ticks stays 0.
  EXPECT_FALSE(static_cast<bool>(host->StartRoutine(Forever(ticks))));
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sleeper"));
}

Routine Inner(std::vector<int>& out) {
  out.push_back(1);
  co_await engine::WaitFrame();
  out.push_back(2);
}
Routine Outer(std::vector<int>& out) {
  out.push_back(0);
  co_await Inner(out);
  out.push_back(3);
  co_await Inner(out);
  out.push_back(4);
}

TEST(RoutineTest, NestedRoutinesRunInsideTheOuterOne) {
  Harness h;
  std::vector<int> out;
  Object::Create("o")->AddComponent<Host>()->StartRoutine(Outer(out));
  EXPECT_EQ(out, (std::vector<int>{0, 1}));
  h.Frame();
  // A single frame ends the first Inner (2), goes on in Outer (3) and runs the second Inner up to
  // its wait (1). Neither finishing nor starting an inner routine costs a frame of its own.
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 1}));
  h.Frame();
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
}

Routine Throws() {
  co_await engine::WaitFrame();
  throw std::runtime_error("boom");
}
Routine CatchesInner(bool& caught) {
  try {
    // The inner routine's exception comes out of this co_await, so an ordinary try block can catch
    // it.
    co_await Throws();
  } catch (const std::runtime_error&) {
    caught = true;
  }
}

TEST(RoutineTest, ErrorsEndTheRoutineAndAreLogged) {
  Harness h;
  engine::LogCapture log;
  auto* host = Object::Create("o")->AddComponent<Host>();
  // Nothing catches this one: it is logged and ends its routine, while the frame goes on to resume
  // the second routine.
  host->StartRoutine(Throws());
  bool caught = false;
  host->StartRoutine(CatchesInner(caught));
  h.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_TRUE(caught);
  EXPECT_EQ(h.Rt().RunningRoutineCount(), 0u);
}

}  // namespace

namespace {

// Where its frame lives, through the address of one of its locals.
Routine Marks(const void** where, int* resumed) {
  int local = 0;
  *where = &local;
  co_await engine::WaitFrame();
  ++*resumed;
}

// Routines that end leave their frames for the next ones of their size, so
// starting a routine again and again reuses memory; routines alive at the
// same time never share one.
TEST(RoutineTest, EndedRoutinesLeaveTheirFramesForTheNextOnes) {
  Harness h;
  auto* host = Object::Create("host")->AddComponent<Host>();
  const void* first = nullptr;
  const void* second = nullptr;
  int resumed = 0;
  host->StartRoutine(Marks(&first, &resumed));
  host->StartRoutine(Marks(&second, &resumed));
  EXPECT_NE(first, second);
  h.Frames(2);
  EXPECT_EQ(resumed, 2);
  const void* again = nullptr;
  host->StartRoutine(Marks(&again, &resumed));
  // Two frames were given back, and the test accepts either, since the order in which they are
  // handed out again is left open.
  EXPECT_TRUE(again == first || again == second);
  // Stopped while still waiting, so it never adds to resumed. The last routine alone brings the
  // count from 2 to 3.
  host->StopAllRoutines();
  const void* afterStop = nullptr;
  host->StartRoutine(Marks(&afterStop, &resumed));
  EXPECT_EQ(afterStop, again) << "a stopped routine's frame is reused too";
  h.Frames(2);
  EXPECT_EQ(resumed, 3);
}

}  // namespace
