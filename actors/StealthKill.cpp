/*
 * Lets an idle owner strike down one idle actor within radius. Update refreshes actors_ through
 * FindActor, then Execute picks the victim, starts the owner's attack and turn, and kills.
 */
#include "actors/StealthKill.h"

#include "actors/Actor.h"
#include "actors/FindActor.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweener.h"

namespace Ombrel::Actors {

void StealthKill::Awake() {
  actor_ = GetComponent<Items::Actor>();
  findActor_ = GetComponent<FindActor>();
  actors_.reserve(FindActor::kMaxColliders);
}

void StealthKill::Update() {
  Items::Actor* owner = actor_.Get();
  FindActor* find = findActor_.Get();
  if (!owner || owner->IsDead() || !find) return;
  find->Execute(radius, actors_);
  if (owner->IsIdle()) Execute();
}

void StealthKill::Execute() {
  Items::Actor* owner = actor_.Get();
  if (actors_.empty() || !owner) return;
  const int count = static_cast<int>(actors_.size());
  // Draws are independent, so one actor can come up twice and an idle one be missed; a later
  // Update tries again while the owner is idle.
  for (int attempt = 0; attempt < count; ++attempt) {
    Items::Actor* victim = actors_[static_cast<size_t>(engine::Random::Range(0, count))];
    if (!victim->IsIdle()) continue;
    owner->Attack();
    owner->EndAttack();  // back to idle when the strike has played
    engine::Vec3 d = victim->GetTransform().Position() - owner->GetTransform().Position();
    // Keeps the turn level; a victim straight above or below gives no direction, so the turn is
    // skipped.
    d.y = 0;
    if (engine::RigidBody* rb = owner->Rb(); rb && glm::dot(d, d) > 1e-8f)
      engine::Tweener::BodyRotate(*rb, engine::math::LookRotation(d), kTurnSeconds);
    victim->Kill();
    return;
  }
}

}  // namespace Ombrel::Actors
