#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool g_queriesHitTriggers = true;
Vec3 g_gravity(0, -9.81f, 0);
// Bit j of row i: layers i and j ignore each other.
std::array<uint32_t, Layers::kMaxLayers> g_ignore{};

bool Triggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? g_queriesHitTriggers : q == QueryTriggerInteraction::Collide;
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

bool Physics::QueriesHitTriggers() { return g_queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { g_queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  if (ignore) {
    g_ignore[a] |= 1u << b;
    g_ignore[b] |= 1u << a;
  } else {
    g_ignore[a] &= ~(1u << b);
    g_ignore[b] &= ~(1u << a);
  }
  if (Runtime::HasCurrent())
    if (auto* w = Runtime::Current().FindSystem<PhysicsWorld>()) w->RefilterAll();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (g_ignore[a] >> b) & 1u;
}

void Physics::ResetLayerCollisions() {
  g_ignore.fill(0);
  if (Runtime::HasCurrent())
    if (auto* w = Runtime::Current().FindSystem<PhysicsWorld>()) w->RefilterAll();
}

Vec3 Physics::Gravity() { return g_gravity; }

void Physics::SetGravity(const Vec3& g) {
  g_gravity = g;
  if (Runtime::HasCurrent())
    if (auto* w = Runtime::Current().FindSystem<PhysicsWorld>()) w->SetGravity(g);
}

}  // namespace engine
