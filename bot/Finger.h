#pragma once
#include "engine/core/Math.h"

namespace Ombrel::Bot {

// The automated player's finger, fed into engine::Input before each frame
// the way a person's touch arrives: pressed at a pivot in the middle of the
// screen, dragged `kDrag` pixels towards where the character should walk
// (screen x is world x, screen up is world +z), lifted to stand. A press
// moves nothing on its own frame, so a walk from a lifted finger starts a
// frame later.
class Finger {
 public:
  static constexpr float kPivotX = 270, kPivotY = 480;  // the middle of a 540 x 960 screen
  static constexpr float kDrag = 80;

  // This frame's events to walk along `direction` (world x, z; any
  // length but zero, which lifts the finger).
  void Walk(engine::Vec2 direction);
  // This frame's release, when the finger is down.
  void Lift();
  bool IsDown() const { return down_; }

 private:
  bool down_ = false;
};

}  // namespace Ombrel::Bot
