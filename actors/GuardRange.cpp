/*
 * Drives the pistol guard through chase, aim, burst and rest. Brain_OnCatchUp sets isAiming and
 * draws the line, after which UpdateAttack calls Burst every frame until the shots are used up.
 * Burst then clears isAiming and sets attackCooldown, and UpdateOnAlert starts a new chase when
 * both allow it.
 */
#include "actors/GuardRange.h"

#include <vector>

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/Player.h"
#include "actors/Sight.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Time.h"

namespace Ombrel::Actors {

void GuardRange::Awake() {
  Enemy::Awake();
  aim_ = GetComponent<Aim>();
  // The muzzle flash first shows in the first fight: its particles are made now.
  if (engine::Object* flash = bulletShootMuzzle.Get()) {
    std::vector<engine::ParticleSystem*> systems;
    flash->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* p : systems) p->Prepare();
  }
}

void GuardRange::Start() {
  Guard::Start();
  attackBurstCounter = attackBurstBase;
}

void GuardRange::Brain_OnCatchUp(Items::Actor& caught) {
  // A second catch during a burst would draw the line again and restart the aim timer.
  if (isAiming) return;
  isAiming = true;
  ChangeToIdle();
  GetActor()->SetMotion(Motion::Aim);
  if (Aim* aim = aim_.Get()) {
    engine::Object* line = markerLine.Get();
    aim->Draw("aim_1", line ? &line->GetTransform() : &GetTransform(), &caught.GetTransform());
  }
  aimDurationCounter = 0;
}

void GuardRange::LockOnPlayer() {
  Aim* aim = aim_.Get();
  Items::Actor* player = Player::PlayerActor();
  if (aim) aim->LockTarget(player ? &player->GetTransform() : nullptr, false);
}

void GuardRange::UpdateOnAlert(Items::Actor& actor) {
  // isAiming is tested as well because attackCooldown is normally 0 in the middle of a burst.
  if (!IsChasing() && attackCooldown <= 0 && !isAiming) {
    const Sight* sight = actor.GetSight();
    ChasePlayer(sight ? sight->distance : 0);
    if (Aim* aim = aim_.Get()) aim->LockTarget(nullptr, true);
  }
}

void GuardRange::UpdateAttack(Items::Actor&) {
  if (attackCooldown > 0) {
    // The flash is hidden only while a cooldown runs, so with attackBurstAttackCooldown at 0 it
    // stays lit between the shots of a burst.
    if (engine::Object* flash = bulletShootMuzzle.Get()) flash->SetActive(false);
    attackCooldown -= engine::Time::DeltaTime();
    LockOnPlayer();
  }
  if (isAiming) Burst();
}

void GuardRange::OnHealthGone() {
  // A dead guard's Update returns before UpdateAttack, so Burst would no longer get to clear the
  // line.
  if (Aim* aim = aim_.Get()) aim->ClearLines();
}

void GuardRange::Burst() {
  aimDurationCounter += engine::Time::DeltaTime();
  if (aimDurationCounter < aimDuration) {
    LockOnPlayer();
    return;
  }
  if (attackBurstCounter <= 0) {
    isAiming = false;
    attackBurstCounter = attackBurstBase;
    // The shots shortened aimDuration, so the next burst needs its full aiming time back.
    aimDuration = aimDurationBase;
    if (Aim* aim = aim_.Get()) {
      aim->ClearLines();
      aim->LockTarget(nullptr, true);
    }
    attackCooldown = attackCooldownBase;
    return;
  }
  --attackBurstCounter;
  aimDuration = attackBurstAimDuration;
  aimDurationCounter = attackBurstAimDurationCounter;
  attackCooldown = attackBurstAttackCooldown;
  Shoot();
}

void GuardRange::Shoot() {
  Items::Actor* actor = GetActor();
  if (Aim* aim = aim_.Get()) {
    engine::Object* pistol = markerPistol.Get();
    const engine::Vec3 from = pistol ? pistol->GetTransform().Position() : GetTransform().Position();
    aim->FireProjectileForward(actor, "projectile_1", from, GetTransform().Forward(), kShotDamage);
  }
  actor->SetMotion(Motion::Attack);
  if (engine::Object* flash = bulletShootMuzzle.Get()) flash->SetActive(true);
  PlaySound(shootClip);
}

}  // namespace Ombrel::Actors
