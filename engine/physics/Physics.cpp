/*
 * Forwards static calls to the current Runtime's PhysicsWorld and PhysicsSettings. Queries turn
 * the trigger option into a plain bool and create the world if needed. Setters write the settings
 * first and then update the world only if one exists.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Triggers(QueryTriggerInteraction q) {
  // UseGlobal is resolved at the time of the call, so a changed setting applies from the next
  // query.
  return q == QueryTriggerInteraction::UseGlobal ? PhysicsSettings::CurrentOrDefaults().queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}
void Refilter() {
  // Without a world there are no pairs to renew, and none is created for it.
  if (auto* w = Runtime::Current().FindSystem<PhysicsWorld>()) w->RefilterAll();
}
bool ValidLayer(int l) { return l >= 0 && l < Layers::kMaxLayers; }
}  // namespace

bool Physics::Raycast(const Ray& ray, RayHit* hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask, Triggers(triggers), hit);
}

int Physics::RaycastAll(const Ray& ray, RayHit* hits, int maxHits, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, Triggers(triggers),
                                            hits, maxHits);
}

int Physics::SphereCastAll(const Ray& ray, float radius, RayHit* hits, int maxHits, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().SphereCastAll(ray.origin, ray.direction, radius, maxDistance, layerMask,
                                               Triggers(triggers), hits, maxHits);
}

int Physics::OverlapSphere(const Vec3& center, float radius, Collider** results, int maxResults, int layerMask,
                           QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, Triggers(triggers), results, maxResults);
}

bool Physics::QueriesHitTriggers() { return PhysicsSettings::CurrentOrDefaults().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSettings::Current().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = PhysicsSettings::Current().ignore;
  if (ignore) {
    // Both rows are written, which keeps the matrix symmetric; GetIgnoreLayerCollision reads row
    // `a` alone. Layers 0 and 2 set bit 2 in row 0 and bit 0 in row 2.
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  Refilter();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer counts as not ignored.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (PhysicsSettings::CurrentOrDefaults().ignore[a] >> b) & 1u;
}

void Physics::ResetLayerCollisions() {
  // The rows are cleared before Refilter, since the filter reads them while pairs are found again.
  PhysicsSettings::Current().ignore.fill(0);
  Refilter();
}

Vec3 Physics::Gravity() { return PhysicsSettings::CurrentOrDefaults().gravity; }

void Physics::SetGravity(const Vec3& g) {
  PhysicsSettings::Current().gravity = g;
  // A world made later picks the stored value up in its constructor.
  if (auto* w = Runtime::Current().FindSystem<PhysicsWorld>()) w->SetGravity(g);
}

}  // namespace engine
