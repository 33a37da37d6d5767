#pragma once
#include "engine/core/Math.h"
#include "stage/Flow.h"

namespace Ombrel::Flows {

// The rules of a level of type "main". For now: the primary pointer steers
// the player's actor. Where the pointer goes down is the pivot; any offset
// from it moves the player at full speed in the offset's direction (screen x
// to world x, screen up to world +z), walking before the alarm and running
// after it, until the pointer is released.
class MainFlow : public Plexa::Flow {
 public:
  bool isMoving = false;
  engine::Vec3 inputPivotPosition{0, 0, 0};

  // The pointer's current screen position as (x, 0, y) in pixels.
  static engine::Vec3 TouchPosition();

  void Update() override;

 private:
  void ReadInput();
};

}  // namespace Ombrel::Flows
