#pragma once
#include "engine/core/Component.h"

namespace engine {

// Marks how the colliders on its object (and below) take part in building the
// navigation mesh. Without a marker, a solid collider on one of the surface's
// layers is level geometry: its upward faces are walkable and it blocks
// everywhere else. What opens and closes at run time (a door) is a
// NavObstacle instead.
class NavModifier : public Component {
 public:
  bool ignoreFromBuild = false;  // left out entirely
  bool notWalkable = false;      // only blocks: nothing on it is walkable
};

}  // namespace engine
