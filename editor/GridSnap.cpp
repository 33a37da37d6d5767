/*
 * Rounds positions and yaws to the nearest multiple of a step, both through Snap.
 */
#include "editor/GridSnap.h"

#include <cmath>

namespace Ombrel::Editor {

float GridSnap::Snap(float value, float step) const {
  if (!(step > 0)) return value;
  const float snapped = std::round(value / step) * step;
  return snapped == 0.0f ? 0.0f : snapped;  // no -0 in a source
}

engine::Vec3 GridSnap::Position(const engine::Vec3& p) const {
  return {Snap(p.x, positionStep), p.y, Snap(p.z, positionStep)};
}

float GridSnap::Yaw(float degrees) const {
  // With a step of 15, -10 snaps to -15 and becomes 345; 355 snaps to 360 and becomes 0.
  float yaw = std::fmod(Snap(degrees, rotationStep), 360.0f);
  if (yaw < 0) yaw += 360.0f;
  return yaw >= 360.0f || yaw == 0.0f ? 0.0f : yaw;
}

}  // namespace Ombrel::Editor
