#pragma once
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace Ombrel {

namespace Actors {
class Sight;
}  // namespace Actors

// How a kind of watcher sees and how its cone looks on the floor. The cone
// is drawn unlit and see-through in the "Cone" sorting layer with the
// sight-cone texture, tinted by `color` (its alpha scales the whole cone).
struct SightLook {
  float fieldOfView = 60;  // degrees
  float distance = 6;      // world units
  float fovSmoothness = 0.3f;
  bool fovIgnoreRaycast = false;
  engine::Color color{1, 1, 1, 0.5f};

  // The watchers of the game. Cones are sized so that, with the camera's
  // fixed framing, one reads as a clear wedge a few characters long on a
  // phone held upright, and their edges stay smooth when drawn twice as
  // large on a big screen.
  static SightLook MeleeGuard();
  static SightLook RangedGuard();
  static SightLook Dog();
  static SightLook SurveillanceCamera();
};

// Adds a Sight set from `look` to `root` (which must also get an Actor and
// carries the FindActor added here), and a "Cone" child at its origin that
// draws the cone. Shares one material per look colour.
Actors::Sight* AddSight(engine::Object& root, const SightLook& look);

}  // namespace Ombrel
