#pragma once
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class RigidBody;

// One hit of a ray or sphere cast. For a sphere cast, `point` is where the
// sphere touches the collider and `distance` how far the sphere's centre
// travelled. A sphere that already overlaps at the start reports distance 0
// and its centre as the point.
struct RayHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// Whether a query counts trigger volumes.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
