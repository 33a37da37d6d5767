/*
 * Turns a caught player into one timed strike. Brain_OnCatchUp stores the target and starts the
 * cooldown and the swing together; UpdateAttack then counts down and calls Strike each frame until
 * the blow is settled. UpdateOnAlert resumes the chase once the cooldown is over.
 */
#include "actors/GuardMelee.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Ombrel::Actors {

void GuardMelee::Brain_OnCatchUp(Items::Actor& caught) {
  ChangeToIdle();
  attackCooldown = kStrikeCooldown;
  target_ = &caught;
  GetActor()->SetMotion(Motion::Attack);
}

void GuardMelee::UpdateOnAlert(Items::Actor&) {
  if (!IsChasing() && attackCooldown <= 0) ChasePlayer(hitDistance);
}

void GuardMelee::UpdateAttack(Items::Actor& actor) {
  if (attackCooldown > 0) {
    attackCooldown -= engine::Time::DeltaTime();
    FacePlayer();
  }
  if (actor.IsAttacking() && target_) Strike();
}

void GuardMelee::Strike() {
  // Strike runs on many frames of one swing, so the flag keeps the sound to the first of them.
  if (!isActorSwing) {
    PlaySound(swingClip);
    isActorSwing = true;
  }
  const SimpleAnimator* animator = GetActor()->Animator();
  // The swing's clip measures the strike (it plays from the attack's start).
  if (!animator || !animator->IsCurrent(StateName(Motion::Attack)) || animator->CurrentStateProgress() < kStrikeAt)
    return;
  // The distance is measured again when the blow lands, so a player who has stepped out of reach
  // takes no damage.
  Items::Actor* victim = target_.Get();
  if (victim && glm::length(victim->GetTransform().Position() - GetTransform().Position()) <= hitDistance) {
    Hit();
    PlaySound(characterHitClip);
    victim->DamageSV(Items::StatValue::Health, kStrikeDamage);
  }
  // Hit or miss, the strike is spent; clearing the target stops later frames of the same animation
  // from striking again.
  target_.Reset();
  isActorSwing = false;
}

void GuardMelee::Hit() {
  const engine::Transform& t = GetTransform();
  SpawnAt("guard_melee_attack", t.Position() + t.Up() + t.Forward() * hitDistance);
}

}  // namespace Ombrel::Actors
