#pragma once
#include <memory>
#include <string>

#include "actors/Enemy.h"

namespace engine {
class AudioClip;
}

namespace Ombrel::Actors {

// A guard dog. It has no payload: its route id comes from its template.
// Before the alert it stands or patrols and, when the player stays in its
// sight, raises the alarm silently; it shows no alerted pose and patrols on
// until the game is on alert. Then it chases the player, and once he is in
// its sight within `attackRange` it runs its moveset of four phases, armed
// together when it catches up: lock-on (turning at once to face the player
// every frame) alongside the wind-up ("idle", a bark), then the leap
// ("attack", moving `attackDistance` straight ahead over the leap's
// length), then exhaust ("idle"); then it chases again. The leap does no
// damage of itself. A dog whose health runs out dies and lies where it fell.
// Times in seconds, distances in world units. Allocates nothing per frame.
class Dog : public Enemy {
 public:
  // The four phase timers (seconds left; 0: not running) and their lengths,
  // each kept together in phase order.
  float attackLockOnTargetTimer = 0;
  float attackChargeTimer = 0;
  float attackLeapTimer = 0;
  float attackExhaustTimer = 0;
  // --- template settings ---
  float attackRange = 5;     // world units: catch distance of the chase
  float attackDistance = 5;  // world units the leap covers (over attackLeapDuration)
  // Seconds of each phase; 0 or less skips that phase.
  float attackLockOnTargetDuration = 0.5f;
  float attackChargeDuration = 1;
  float attackLeapDuration = 1;
  float attackExhaustDuration = 2;  // not template-set
  std::string waypointID;           // the route to patrol; empty: none
  std::shared_ptr<engine::AudioClip> barkClip;  // at the start of the wind-up
  std::shared_ptr<engine::AudioClip> leapClip;  // at the start of the leap
  float healthBarHeight = 1.4f;  // world units the bar floats over a dog's feet (not at a man's height)

  bool IsAttackLockOnTarget() const { return attackLockOnTargetTimer > 0; }
  bool IsAttackCharge() const { return attackChargeTimer > 0; }
  bool IsAttackLeap() const { return attackLeapTimer > 0; }
  bool IsAttackExhaust() const { return attackExhaustTimer > 0; }
  bool IsAttack() const { return IsAttackLockOnTarget() || IsAttackCharge() || IsAttackLeap() || IsAttackExhaust(); }

  void OnStageReady() override;
  void Start() override;
  void Update() override;

 protected:
  void OnPlayerStays() override;

 private:
  void Brain_OnCatchUp(Items::Actor& caught) override;
  void AttackMovesets();
  bool Attack_LockOnTarget();
  bool Attack_Charge();
  bool Attack_Leap();
  bool Attack_Exhaust();
};

}  // namespace Ombrel::Actors
