#pragma once
#include "engine/core/Math.h"

namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel {

// Turns the primary pointer, the keys and a controller's stick into the
// player's movement, on the drag state the flow keeps (`isMoving`,
// `inputPivotPosition`).
//
// Where the pointer goes down is the pivot; any offset from it moves the
// player at full speed in the offset's direction (screen x to world x,
// screen up to world +z), walking before the alarm and running after it,
// until the pointer is released. A press that begins on an interface element
// (a button, an open panel) belongs to the interface and moves nobody. When
// no drag moves the player, W A S D, the arrows or the stick (off a dead zone
// of `StickDeadZone`) steer the same way; letting go of them stops the player
// as a release does. Allocates nothing.
class PlayerSteering {
 public:
  // The pointer's current screen position as (x, 0, y) in pixels.
  static engine::Vec3 TouchPosition();
  // Where the keys and the stick steer, as a screen direction (x, 0, y) of
  // length 1; zero when they do not.
  static engine::Vec3 SteeringKeysDirection();
  // The stick's travel (0 to 1) below which it does not steer.
  static constexpr float StickDeadZone = 0.25f;

  // Reads this frame's input into the flow's drag state and moves the player.
  void Update(Flows::MainFlow& flow);
  // The current press began on the interface: it is the interface's.
  bool PressOnInterface() const { return pressOnInterface_; }

 private:
  static void Steer(const engine::Vec3& direction);
  bool pressOnInterface_ = false;
  bool keysSteering_ = false;  // the keys or the stick move the player
};

}  // namespace Ombrel
