#pragma once
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace testing_support {

// A Runtime stepped at a fixed frame length, for deterministic tests. Each
// starts from the same state: its Runtime's own input (nothing held) and
// random generator (seed 1), and a 540 x 960 screen at 160 dpi (the
// process's, whatever an earlier test or program run left).
class Harness {
 public:
  explicit Harness(float frameSeconds = 1.0f / 60.0f) : dt_(frameSeconds) {
    engine::Screen::Set(540, 960, 160);
    engine::Log::SetStderr(false);
  }
  ~Harness() { engine::Log::SetStderr(true); }
  engine::Runtime& Rt() { return rt_; }
  // One frame, the input's edges cleared first, with this Runtime current.
  void Frame() {
    const engine::CurrentRuntime current(rt_);
    engine::Input::BeginFrame();
    rt_.Step(dt_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until `seconds` of game time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / dt_ + 0.5f)); }
  float FrameSeconds() const { return dt_; }

 private:
  float dt_;
  engine::Runtime rt_;
};

}  // namespace testing_support
