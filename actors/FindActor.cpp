/*
 * Answers questions of nearness and sight about actors through the physics world. Overlap fills
 * the member array colliders, whose first entries Execute and FindCombatTarget then walk, while
 * IsInSight writes its hits to raycastHits. A new query overwrites what the last one left in the
 * same array, so the entries are good only until then.
 */
#include "actors/FindActor.h"

#include <limits>

#include "actors/Actor.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace Ombrel::Actors {

using engine::Vec3;

// Made at program load, before any scene exists.
int FindActor::actorLayerMask_ = engine::LayerMask::GetMask({"Actor"});

int FindActor::Overlap(float radius) {
  return engine::Physics::OverlapSphere(GetTransform().Position(), radius, colliders.data(), kMaxColliders,
                                        actorLayerMask_);
}

void FindActor::Execute(float radius, std::vector<Items::Actor*>& result) {
  const int n = Overlap(radius);
  result.clear();
  const engine::Object* self = &GameObject();
  for (int i = 0; i < n; ++i) {
    engine::Object& o = colliders[i]->GameObject();
    if (&o == self) continue;
    Items::Actor* actor = o.GetComponent<Items::Actor>();
    if (actor && actor->CanBeTargeted()) result.push_back(actor);
  }
}

bool FindActor::IsInSight(const Items::Actor& actor, float sightWidth) {
  const Vec3 d = actor.GetTransform().Position() - GetTransform().Position();
  const float length = glm::length(d);
  // The division by length below needs a distance above zero.
  if (length == 0.0f) return false;
  const engine::Ray ray{GetTransform().Position() + Vec3(0, 1, 0), d / length};
  // The extra half carries the cast past the actor's position: an actor 10 units away is tested
  // over 15.
  const float reach = length * 1.5f;
  const int n = sightWidth != 0.0f
                    ? engine::Physics::SphereCastAll(ray, sightWidth, raycastHits.data(), kMaxSightHits, reach,
                                                     actorLayerMask_)
                    : engine::Physics::RaycastAll(ray, raycastHits.data(), kMaxSightHits, reach, actorLayerMask_);
  const engine::Object* target = &actor.GameObject();
  // The hits are searched for the target itself, since another actor may stand in front of it.
  for (int i = 0; i < n; ++i)
    if (&raycastHits[i].collider->GameObject() == target) return actor.CanBeTargeted();
  return false;
}

Items::Actor* FindActor::FindCombatTarget(float radius, float sightWidth) {
  const int n = Overlap(radius);
  if (n == 0) return nullptr;
  Items::Actor* best = nullptr;
  // Unseen actors score zero or less, so the start value must lie below those scores.
  float bestScore = std::numeric_limits<float>::lowest();
  const engine::Object* self = &GameObject();
  const Vec3 own = GetTransform().Position();
  for (int i = 0; i < n; ++i) {
    engine::Object& o = colliders[i]->GameObject();
    if (&o == self) continue;
    Items::Actor* actor = o.GetComponent<Items::Actor>();
    if (!actor || !actor->CanBeTargeted()) continue;
    const float dist = glm::length(actor->GetTransform().Position() - own);
    // Sight outweighs nearness: a visible actor 40 units away scores 60 and beats a hidden one 2
    // units away, which scores -2. IsInSight may be called inside this loop because it leaves
    // colliders untouched.
    const float score = IsInSight(*actor, sightWidth) ? 100.0f - dist : -dist;
    if (score > bestScore) {
      best = actor;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace Ombrel::Actors
