#pragma once
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace Ombrel {

// The models of the level's security devices, built by code from lit
// low-poly meshes (shared between every copy): a laser emitter and a wall
// camera. Both face +z; the wall they hang on lies behind them (-z).
class SecurityRigs {
 public:
  // Height of a laser beam above the floor: through any character's body.
  static constexpr float kBeamHeight = 0.9f;
  // Height of a camera's head pivot above the floor, on the wall's face.
  static constexpr float kCameraHeight = 1.35f;

  // A dark post standing on the floor at `foot` (in `parent`'s space) with
  // a red lens at beam height; returns the emitter: a node on the lens's
  // front, facing +z.
  static engine::Object* BuildLaserEmitter(engine::Object& parent, const engine::Vec3& foot);
  // The lit face of an emitter's lens: a glowing red bead in the lens of
  // the emitter standing at `foot`, placed under `beam` (in the same space
  // as the emitter's parent) so that it lights and darkens with the beam.
  static void AddLensGlow(engine::Object& beam, const engine::Vec3& foot);
  // A wall plate and bracket reaching out from the wall, and the head on a
  // yaw pivot: a body tilted down at the floor, a lens and a red light.
  // Returns the head's pivot (turn it about y to sweep).
  static engine::Object* BuildSurveillanceCamera(engine::Object& root);
};

}  // namespace Ombrel
