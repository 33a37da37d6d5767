/*
 * Controls the player's targeting, shooting, death and footsteps. Awake gathers the components,
 * Start marks the actor and finds the alarm, and Update then drops a lost target, calls Fight
 * under alarm, checks health and times the steps. Fight keeps combatTarget_ current and calls
 * Shoot when cooldown, pose and angle allow; combatTarget_ and attackCooldown carry a volley from
 * frame to frame.
 */
#include "actors/Player.h"

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/FindActor.h"
#include "actors/Global.h"
#include "alarm/Alarm.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "stage/Item.h"
#include "stage/Stage.h"

namespace Ombrel::Actors {

Items::Actor* Player::PlayerActor() {
  Player* p = Instance();
  return p ? p->GetActor() : nullptr;
}

void Player::Awake() {
  RegisterSceneSingleton();
  actor_ = GetComponent<Items::Actor>();
  findActor_ = GetComponent<FindActor>();
  aim_ = GetComponent<Aim>();
  if (Items::Actor* a = actor_.Get()) a->RegisterSV(Items::StatValue::AttackRate, kAttackRate);
}

// Without a stage item alarm_ stays empty, and Update then never calls Fight.
void Player::Start() {
  if (Items::Actor* a = actor_.Get()) a->MarkPlayer();
  // Spawned by a stage, the player fights while that level's alarm is in force.
  if (const Plexa::Item* item = GetComponent<Plexa::Item>(); item && item->Stage())
    alarm_ = &Alarm::On(item->Stage()->GameObject());
}

void Player::ResetCooldown(float multiplier) {
  if (engine::Object* flash = shootMuzzleObject.Get()) flash->SetActive(false);
  // At 8 shots a second a multiplier of 1 gives 0.125 seconds, and 0.5 gives 0.0625.
  attackCooldown = 1.0f / actor_->GetSV(Items::StatValue::AttackRate) * multiplier;
}

void Player::Update() {
  Items::Actor* actor = actor_.Get();
  if (!actor || actor->IsDead()) return;
  // Raw() tells a target that was set but no longer resolves from no target at all, so the aim is
  // released once, when the target is lost.
  if (Items::Actor* target = combatTarget_.Get(); combatTarget_.Raw() && (!target || target->IsDead())) {
    combatTarget_.Reset();
    if (Aim* aim = aim_.Get()) aim->LockTarget(nullptr, true);
  }
  if (const Alarm* alarm = alarm_.Get(); alarm && alarm->IsInForce()) Fight();
  // Runs after Fight, so an attack ends in the same frame in which no new target was found.
  if (actor->IsAttacking() && !combatTarget_) actor->EndAttack();
  if (!actor->IsDead() && actor->GetSV(Items::StatValue::Health) <= 0) actor->Kill();
  Footsteps();
}

void Player::Fight() {
  Items::Actor* actor = actor_.Get();
  FindActor* find = findActor_.Get();
  Aim* aim = aim_.Get();
  if (!find || !aim) return;
  constexpr float kRadius = Global::PlayerCombatTargetRadius;
  if (!combatTarget_) combatTarget_ = find->FindCombatTarget(kRadius, 0);
  if (actor->IsMoving()) {
    // Moving holds fire and drops the shooting pose; the target is picked
    // again every frame.
    aim->LockTarget(nullptr, true);
    actor->ShowMotion();
    combatTarget_ = find->FindCombatTarget(kRadius, 0);
    // Set again on every moving frame, so after stopping, half a shot interval must still run down
    // before firing.
    ResetCooldown(0.5f);
    return;
  }
  // A target out of sight prompts a new search, which may still return it when nothing scores
  // higher.
  if (Items::Actor* target = combatTarget_.Get(); target && !find->IsInSight(*target, 0))
    combatTarget_ = find->FindCombatTarget(kRadius, 0);
  Items::Actor* target = combatTarget_.Get();
  if (!target || !actor->Animator()) return;
  const bool attacking = actor->IsAttacking(), aiming = actor->IsAiming();
  if (!attacking && !aiming) actor->SetMotion(Motion::Aim);
  aim->LockTarget(&target->GetTransform(), true);
  // Counts down only while standing with a target. It may fall below zero while the pose or angle
  // is awaited; ResetCooldown assigns a new value, so no shots are saved up.
  attackCooldown -= engine::Time::DeltaTime();
  if (attackCooldown > 0) return;
  // Only the first shot of a volley waits for the aim pose and the angle.
  if (attacking || (aiming && actor->IsMotionShown() &&
                    std::abs(aim->AngleToTarget()) < Global::PlayerMinAngleBeforeAiming))
    Shoot();
}

void Player::Shoot() {
  Items::Actor* actor = actor_.Get();
  // The spread turns the shot about the vertical axis only, up to 3 degrees to either side.
  const float spread = engine::Random::Range(-kShotSpread, kShotSpread);
  const engine::Vec3 direction = engine::math::Euler(0, spread, 0) * GetTransform().Forward();
  engine::Object* muzzle = markerPistol.Get();
  const engine::Vec3 from = muzzle ? muzzle->GetTransform().Position() : GetTransform().Position();
  aim_->FireProjectileForward(actor, "projectile_1", from, direction, kShotDamage);
  actor->Attack();
  // Must come before the flash is switched on, because ResetCooldown switches it off.
  ResetCooldown(1);
  if (engine::Object* flash = shootMuzzleObject.Get()) flash->SetActive(true);
  if (shootClip) Mirel::AudioManager::Instance()->Play(shootClip);
}

void Player::Footsteps() {
  Items::Actor* actor = actor_.Get();
  if (!actor->IsRunning() && !actor->IsWalking()) {
    // Standing still restarts the cycle, so the first step sounds 0.1 seconds after the next move
    // begins.
    step = 0;
    runDuration = 0;
    return;
  }
  if (engine::Object* dust = dustParticleObject.Get(); dust && !dust->ActiveSelf() && actor->IsRunning())
    dust->SetActive(true);
  if (runClip.empty()) return;
  // The last clip of the list is never drawn (one clip: always that one).
  const int index = engine::Random::Range(0, static_cast<int>(runClip.size()) - 1);
  runDuration += engine::Time::DeltaTime();
  // Steps sound at 0.1 and 0.4 seconds, and the cycle restarts at 0.6. The step value keeps each
  // sound from repeating on the frames after its time has passed.
  if (runDuration >= 0.1f && step == 0) {
    Mirel::AudioManager::Instance()->Play(runClip[static_cast<size_t>(index)]);
    step = 1;
  } else if (runDuration >= 0.4f && step == 1) {
    Mirel::AudioManager::Instance()->Play(runClip[static_cast<size_t>(index)]);
    step = 2;
  } else if (runDuration >= 0.6f) {
    runDuration = 0;
    step = 0;
  }
}

}  // namespace Ombrel::Actors
