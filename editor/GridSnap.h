#pragma once
#include "engine/core/Math.h"

namespace Ombrel::Editor {

// The editor's grid: positions snap to multiples of `positionStep` world
// units on x and z (y is kept), yaws to multiples of `rotationStep`
// degrees. A step of 0 or less snaps nothing.
struct GridSnap {
  float positionStep = 0.25f;
  float rotationStep = 15;

  engine::Vec3 Position(const engine::Vec3& p) const;
  // In [0, 360).
  float Yaw(float degrees) const;
  float Snap(float value, float step) const;
};

}  // namespace Ombrel::Editor
