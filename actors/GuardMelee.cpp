#include "actors/GuardMelee.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Ombrel::Items {

void GuardMelee::Brain_OnCatchUp(Actor& caught) {
  ChangeToIdle();
  attackCooldown = kStrikeCooldown;
  target = &caught;
  GetActor()->SetMotion(Motion::Attack);
}

void GuardMelee::UpdateOnAlert(Actor&) {
  if (!IsChasing() && attackCooldown <= 0) ChasePlayer(hitDistance);
}

void GuardMelee::UpdateAttack(Actor& actor) {
  if (attackCooldown > 0) {
    attackCooldown -= engine::Time::DeltaTime();
    FacePlayer();
  }
  if (actor.IsAttacking() && target) Strike();
}

void GuardMelee::Strike() {
  if (!isActorSwing) {
    PlaySound(swingClip);
    isActorSwing = true;
  }
  const SimpleAnimator* animator = GetActor()->Animator();
  // The swing's clip measures the strike (it plays from the attack's start).
  if (!animator || !animator->IsCurrent(StateName(Motion::Attack)) || animator->CurrentStateProgress() < kStrikeAt)
    return;
  Actor* victim = target.Get();
  if (victim && glm::length(victim->GetTransform().Position() - GetTransform().Position()) <= hitDistance) {
    Hit();
    PlaySound(characterHitClip);
    victim->DamageSV(StatValue::Health, kStrikeDamage);
  }
  target.Reset();
  isActorSwing = false;
}

void GuardMelee::Hit() {
  const engine::Transform& t = GetTransform();
  SpawnAt("guard_melee_attack", t.Position() + t.Up() + t.Forward() * hitDistance);
}

}  // namespace Ombrel::Items
