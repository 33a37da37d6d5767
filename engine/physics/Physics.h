#pragma once
#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RayHit.h"

namespace engine {

class Collider;

// Queries into the current Runtime's physics world, and that Runtime's
// settings (PhysicsSettings: they go with the Runtime; changing one with no
// Runtime running throws std::logic_error). Every query writes into the caller's buffer, returns the number of
// results (at most `maxHits`, in no particular order unless said otherwise)
// and allocates nothing.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer except "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
  static constexpr int AllLayers = -1;

  // The nearest hit along the ray, if any.
  static bool Raycast(const Ray& ray, RayHit* hit = nullptr, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray passes through (one hit per collider).
  static int RaycastAll(const Ray& ray, RayHit* hits, int maxHits, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider a sphere of `radius` touches while moving along the ray.
  static int SphereCastAll(const Ray& ray, float radius, RayHit* hits, int maxHits,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider that touches or lies inside the sphere.
  static int OverlapSphere(const Vec3& center, float radius, Collider** results, int maxResults,
                           int layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Whether queries with UseGlobal count trigger volumes (default true).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The layer collision matrix: colliders on two ignored layers neither
  // collide nor raise trigger calls. Changing it takes effect at once; an
  // object moved to another layer is judged by its new layer from the next
  // time its pairs are found (trigger calls at once).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static void ResetLayerCollisions();

  static Vec3 Gravity();
  static void SetGravity(const Vec3& g);
};

}  // namespace engine
