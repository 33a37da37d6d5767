/*
 * Runs a dog's patrol, chase and timed attack, one step per frame. While on alert, Update starts a
 * chase unless one is running or an attack timer is left; the chase's callback arms the timers,
 * and AttackMovesets works them down.
 */
#include "actors/Dog.h"

#include "actors/Actor.h"
#include "actors/WorldCues.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

namespace Ombrel::Actors {


namespace {

// Counts a phase's timer down; false (and the timer at 0) once it has run out.
bool CountDown(float& timer) {
  // True is still returned on the call that crosses zero: 0.5 at 0.2 a frame gives 0.3, 0.1, -0.1,
  // and only the fourth call returns false.
  if (timer <= 0) {
    timer = 0;
    return false;
  }
  timer -= engine::Time::DeltaTime();
  return true;
}

}  // namespace

void Dog::OnStageReady() {
  Enemy::OnStageReady();
  FindRoute(waypointID);
}

void Dog::OnPlayerStays() { StartAlert(); }

void Dog::Start() {
  Enemy::Start();
  if (Items::Actor* actor = GetActor())
    GetRuntime().GetSystem<WorldCues>().onHealthBarOffset.Invoke(*actor, engine::Vec3(0, healthBarHeight, 0));
}

void Dog::Brain_OnCatchUp(Items::Actor&) {
  // Leaving the chase stops the pursuit; the timers armed below keep Update from starting it
  // again.
  ChangeToIdle();
  attackLockOnTargetTimer = attackLockOnTargetDuration;
  attackChargeTimer = attackChargeDuration;
  attackLeapTimer = attackLeapDuration;
  attackExhaustTimer = attackExhaustDuration;
}

void Dog::Update() {
  Items::Actor* actor = GetActor();
  if (!actor || !Brain()) return;
  // Done before the death check, so that a dead dog's agent is stopped as well.
  HoldAgentWhileStanding();
  if (actor->IsDead()) return;
  if (IsOnAlert()) {
    if (!IsChasing() && !IsAttack()) ChasePlayer(attackRange);
  } else {
    PatrolWhenIdle();
  }
  AttackMovesets();
  Brain()->Update();
  if (actor->GetSV(Items::StatValue::Health) <= 0) actor->Kill();
}

void Dog::AttackMovesets() {
  // Lock-on runs beside the others, while charge, leap and exhaust wait for one another: with the
  // defaults 1, 1 and 2 seconds, about 4 in all.
  Attack_LockOnTarget();
  const bool charging = Attack_Charge();
  const bool leaping = !charging && Attack_Leap();
  if (!charging && !leaping) Attack_Exhaust();
}

bool Dog::Attack_LockOnTarget() {
  if (attackLockOnTargetTimer <= 0) return CountDown(attackLockOnTargetTimer);
  FacePlayer();
  return CountDown(attackLockOnTargetTimer);
}

bool Dog::Attack_Charge() {
  // The timer equals its full length only before its first countdown, so the bark sounds once.
  if (attackChargeTimer == attackChargeDuration && attackChargeTimer > 0) {
    GetActor()->SetMotion(Motion::Idle);
    PlaySound(barkClip);
  }
  return CountDown(attackChargeTimer);
}

bool Dog::Attack_Leap() {
  if (attackLeapTimer == attackLeapDuration && attackLeapTimer > 0) {
    GetActor()->SetMotion(Motion::Attack);
    PlaySound(leapClip);
  }
  // Returning here also keeps a leap of length 0 from dividing by zero below.
  if (attackLeapTimer <= 0) return CountDown(attackLeapTimer);
  // With 5 units over 1 second, a 0.02 s frame moves the dog 0.1.
  const float step = attackDistance * engine::Time::DeltaTime() / attackLeapDuration;
  if (engine::RigidBody* rb = GetActor()->Rb())
    rb->MovePosition(rb->Position() + GetTransform().Forward() * step);
  else
    GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * step);
  return CountDown(attackLeapTimer);
}

bool Dog::Attack_Exhaust() {
  if (attackExhaustTimer == attackExhaustDuration && attackExhaustTimer > 0) GetActor()->SetMotion(Motion::Idle);
  return CountDown(attackExhaustTimer);
}

}  // namespace Ombrel::Actors
