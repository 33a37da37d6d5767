#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/Routine.h"
#include "support/Harness.h"

using engine::FramePhase;
using engine::Object;
using engine::PhaseHook;
using testing_support::Harness;

namespace {

std::vector<std::string> g_calls;

class Stepper : public engine::Component {
 public:
  void FixedUpdate() override { g_calls.push_back("FixedUpdate"); }
  void Update() override { g_calls.push_back("Update"); }
  void LateUpdate() override { g_calls.push_back("LateUpdate"); }
};

PhaseHook Note(engine::Runtime& rt, FramePhase phase, int priority, std::string name) {
  return rt.AddPhaseHook(phase, priority, [name = std::move(name)] { g_calls.push_back(name); });
}

// One frame of two physics steps reaches every phase in its place, and each
// phase runs its hooks by priority, equal ones in the order added.
TEST(FramePhaseTest, PhasesRunInFrameOrderAndHooksByPriority) {
  g_calls.clear();
  Harness h(0.04f);  // two physics steps of 0.02 s a frame
  Object::Create("stepper")->AddComponent<Stepper>();
  engine::Runtime& rt = h.Rt();
  std::vector<PhaseHook> hooks;
  hooks.push_back(Note(rt, FramePhase::Render, 0, "Render"));
  hooks.push_back(Note(rt, FramePhase::Late, 5, "Late5a"));
  hooks.push_back(Note(rt, FramePhase::Late, -5, "Late-5"));
  hooks.push_back(Note(rt, FramePhase::Late, 5, "Late5b"));
  hooks.push_back(Note(rt, FramePhase::AfterUpdate, 0, "AfterUpdate"));
  hooks.push_back(Note(rt, FramePhase::BeforeUpdate, 0, "BeforeUpdate"));
  hooks.push_back(Note(rt, FramePhase::FixedStep, 0, "FixedStep"));
  h.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"FixedUpdate", "FixedStep", "FixedUpdate", "FixedStep", "BeforeUpdate",
                                               "Update", "AfterUpdate", "LateUpdate", "Late-5", "Late5a", "Late5b",
                                               "Render"}));
}

// Hooks may come and go while a phase runs: a removed hook that has not run
// is skipped, a hook may drop itself, a hook added for the running phase
// waits for its next run while one added for a later phase runs this frame.
// A throwing hook is logged and the rest of the frame goes on.
TEST(FramePhaseTest, HooksChangeSafelyWhileAPhaseRuns) {
  g_calls.clear();
  Harness h;
  engine::LogCapture log;
  engine::Runtime& rt = h.Rt();
  PhaseHook victim, self, added, later;
  PhaseHook remover = rt.AddPhaseHook(FramePhase::Late, 0, [&] {
    g_calls.push_back("remover");
    victim.Reset();
    if (!added) added = Note(rt, FramePhase::Late, -100, "added");
    if (!later) later = Note(rt, FramePhase::Render, 0, "later");
  });
  victim = Note(rt, FramePhase::Late, 1, "victim");
  self = rt.AddPhaseHook(FramePhase::Late, 2, [&] {
    g_calls.push_back("self");
    self.Reset();
  });
  PhaseHook thrower = rt.AddPhaseHook(FramePhase::Late, 3, [] { throw std::runtime_error("broken hook"); });
  PhaseHook after = Note(rt, FramePhase::Late, 4, "after");

  h.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"remover", "self", "after", "later"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken hook"));
  EXPECT_FALSE(victim);
  EXPECT_FALSE(self);

  g_calls.clear();
  PhaseHook moved = std::move(after);  // still registered through its new handle
  h.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"added", "remover", "after", "later"}));

  g_calls.clear();
  moved = PhaseHook();  // assigned over: removed
  remover.Reset();
  h.Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"added", "later"}));
}

// A handle that outlives its Runtime does nothing, and a hook that holds its
// own handle goes with the Runtime.
TEST(FramePhaseTest, HandlesOutlivingTheirRuntimeAreInert) {
  PhaseHook outlives;
  {
    Harness h;
    outlives = h.Rt().AddPhaseHook(FramePhase::Late, 0, [] {});
    auto own = std::make_shared<PhaseHook>();
    *own = h.Rt().AddPhaseHook(FramePhase::Render, 0, [own] {});
    EXPECT_TRUE(outlives);
  }
  EXPECT_FALSE(outlives);
  outlives.Reset();
}

}  // namespace
