#pragma once
#include "engine/core/Routine.h"

namespace Mirel {

// Waits for timed routines: `co_await Mirel::Wait::For(0.5f);`.
// ForFixedUpdate and ForEndOfFrame hand out one shared object each; For and
// ForRealTime a new one per call (scaled game time / real time, seconds).
class Wait {
 public:
  static const engine::WaitFixedStep& ForFixedUpdate() {
    static const engine::WaitFixedStep wait;
    return wait;
  }
  static const engine::WaitEndOfFrame& ForEndOfFrame() {
    static const engine::WaitEndOfFrame wait;
    return wait;
  }
  static engine::WaitSeconds For(float seconds) { return engine::WaitSeconds(seconds); }
  static engine::WaitRealtime ForRealTime(float seconds) { return engine::WaitRealtime(seconds); }
};

}  // namespace Mirel
