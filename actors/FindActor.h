#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RayHit.h"

namespace engine {
class Collider;
}

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

// Actor queries from the object this component sits on, against the physics
// world's "Actor" layer. Results are capped by fixed buffers (32 colliders
// for the sphere overlaps, 4 hits for the sight test); what lies beyond a
// cap is not considered, and which hits those are is up to the physics
// world. Every query allocates nothing (Execute fills the caller's list,
// which allocates only when it has less than 32 places).
class FindActor : public engine::Component {
 public:
  static constexpr int kMaxColliders = 32;
  static constexpr int kMaxSightHits = 4;

  // The mask of the "Actor" layer, computed once when the program loads.
  static int ActorLayerMask() { return actorLayerMask_; }

  // Fills `result` with the live, non-passive actors whose collider on the
  // "Actor" layer touches a sphere of `radius` around this object, in the
  // order the physics world returns them. The caller itself is never listed;
  // an actor is found only through a collider on its own object, once per
  // such collider.
  void Execute(float radius, std::vector<Items::Actor*>& result);

  // Whether a ray (sightWidth 0) or a sphere of radius `sightWidth`, cast
  // from one unit above this object towards `actor` and half as far again,
  // touches the actor's own collider. Only actors count: walls neither block
  // nor hit. False for a passive or dead actor, or one standing exactly here.
  bool IsInSight(const Items::Actor& actor, float sightWidth);

  // The best target within `radius`: an actor in sight (IsInSight) scores
  // 100 minus its distance, any other minus its distance; the highest score
  // wins and an exact tie keeps the actor found first. Null when none is
  // near. Passive and dead actors, and the caller, are skipped; allies are
  // not.
  Items::Actor* FindCombatTarget(float radius, float sightWidth);

 private:
  int Overlap(float radius);

  static int actorLayerMask_;
  std::array<engine::RayHit, kMaxSightHits> raycastHits{};
  std::array<engine::Collider*, kMaxColliders> colliders{};
};

}  // namespace Ombrel::Actors
