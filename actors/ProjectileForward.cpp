/*
 * Flies a pooled bullet and settles what it hits. Initialize records the shooter, its side and the
 * start of the flight; FixedUpdate then advances a position the bullet keeps itself, and
 * OnTriggerEnter compares sides and hands the result to Impact, which swaps the bullet for an
 * effect. Initialize has to run on each reuse, because side, damage and position would otherwise
 * carry over from the last flight.
 */
#include "actors/ProjectileForward.h"

#include "actors/Actor.h"
#include "actors/WorldCues.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "framework/AudioManager.h"
#include "framework/Spawner.h"

namespace Ombrel::Actors {

namespace {
// The values index particleIds, so their order has to match that array.
enum Outcome { kHitPlayer = 0, kHitEnemy = 1, kHitWall = 2 };

void PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
  if (clip) Mirel::AudioManager::Instance()->Play(clip);
}
}  // namespace

// Call it once the bullet stands at its starting point: the flight begins from the transform
// position read here.
void ProjectileForward::Initialize(Items::Actor* shooter, const engine::Vec3& forward, float dmg) {
  owner = shooter;
  ownerWasEnemy_ = shooter && shooter->IsEnemy();
  damage = dmg;
  GetTransform().SetRotation(engine::math::LookRotation(forward));
  rb = GetComponent<engine::RigidBody>();
  position_ = GetTransform().Position();
}

void ProjectileForward::FixedUpdate() {
  engine::RigidBody* body = rb.Get();
  if (!body) return;
  position_ += GetTransform().Forward() * (velocity * engine::Time::FixedDeltaTime());
  body->MovePosition(position_);
}

void ProjectileForward::OnTriggerEnter(engine::Collider& other) {
  if (other.IsTrigger()) return;
  Items::Actor* struck = other.GameObject().GetComponent<Items::Actor>();
  if (!struck) {
    PlaySound(hitWallClip);
    Impact(kHitWall, other);
    return;
  }
  // A bullet whose shooter is gone keeps the side it was fired for: it was
  // the player's side unless an enemy fired it.
  const Items::Actor* shooter = owner.Get();
  const bool ownerIsEnemy = shooter ? shooter->IsEnemy() : ownerWasEnemy_;
  if (ownerIsEnemy == struck->IsEnemy()) return;  // same side: flies on
  if (!ownerIsEnemy) {
    PlaySound(hitBodyClip);
    struck->Knock(GetTransform().Forward() * (knockbackDistance * 2));
    // A local copy, so a critical doubling does not stay on the bullet: with damage 5, the cue and
    // the health loss both get 10 and the field keeps 5.
    float dealt = damage;
    const bool critical = engine::Random::Value() <= kCriticalChance;
    WorldCues& cues = GetRuntime().GetSystem<WorldCues>();
    if (critical) {
      cues.onShake.Invoke(6, 2, 0.2f);
      dealt *= 2;
    }
    cues.onStruck.Invoke(*struck, dealt, critical);
    struck->DamageSV(Items::StatValue::Health, dealt);
    Impact(kHitEnemy, other);
    return;
  }
  struck->DamageSV(Items::StatValue::Health, damage);
  Impact(kHitPlayer, other);
}

void ProjectileForward::Impact(int outcome, const engine::Collider& other) {
  engine::Vec3 at = GetTransform().Position();
  at.y = other.GameObject().GetTransform().Position().y;
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  // Without a spawner the bullet is left in flight and no effect appears.
  if (!spawner) return;
  spawner->UnSpawn(&GameObject());
  if (engine::Object* effect = spawner->Spawn(particleIds[static_cast<size_t>(outcome)]))
    effect->GetTransform().SetPosition(at);
}

}  // namespace Ombrel::Actors
