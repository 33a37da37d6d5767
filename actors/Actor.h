#pragma once
#include <map>

#include "actors/Motion.h"
#include "actors/StatValue.h"
#include "actors/StatValueData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
class NavAgent;
}  // namespace engine

namespace Ombrel::Actors {
class SimpleAnimator;
class Sight;
}  // namespace Ombrel::Actors

namespace Ombrel::Items {

// The component every character carries: it binds the physics body, the
// animator, the navigation agent and the sight, owns the movement intent and facing,
// the stats and the role flags. What shows it (the markers over and under
// it, the camera following the player) learns of it through WorldCues.
// It keeps its own motion (Motion) and life: the body moves only while the
// motion is Walk or Run, and the animator is asked for the motion's state
// whenever the motion is set (through its queue, so a pose of higher
// priority may still finish first). Dead is final: nothing changes the
// motion of a dead actor.
class Actor : public engine::Component {
 public:
  // --- template settings ---
  bool isPassive = false;
  float walkSpeed = 3;  // world units a second while walking; 0 walks on the spot
  float runSpeed = 8;   // world units a second while running (and the agent's acceleration x 1000); 0 runs on the spot
  float turnRate = 0.4f;  // share (0 to 1, clamped) of the remaining turn made by each smooth Look; 0 never turns

  // --- parts found at creation ---
  engine::RigidBody* Rb() const { return rb_.Get(); }
  Actors::SimpleAnimator* Animator() const { return animator_.Get(); }
  engine::NavAgent* Agent() const { return agent_.Get(); }
  Actors::Sight* GetSight() const { return sight_.Get(); }  // may be absent

  // --- roles ---
  bool IsPlayer() const { return isPlayer_; }
  bool IsAlly() const { return isAlly_; }
  bool IsEnemy() const { return !isPlayer_ && !isAlly_; }
  void MarkPlayer();
  void MarkAlly() { isAlly_ = true; }

  // --- life and motion ---
  Actors::Motion GetMotion() const { return motion_; }
  bool IsIdle() const { return !dead_ && motion_ == Actors::Motion::Idle; }
  bool IsWalking() const { return !dead_ && motion_ == Actors::Motion::Walk; }
  bool IsRunning() const { return !dead_ && motion_ == Actors::Motion::Run; }
  bool IsAiming() const { return !dead_ && motion_ == Actors::Motion::Aim; }
  bool IsAttacking() const { return !dead_ && motion_ == Actors::Motion::Attack; }
  bool IsDead() const { return dead_; }
  bool IsMoving() const { return IsWalking() || IsRunning(); }
  bool CanBeTargeted() const { return !isPassive && !IsDead(); }
  // Sets the motion and queues its state on the animator; nothing when dead.
  // Walk and Run through Walk(), Run() or an agent's velocity.
  void SetMotion(Actors::Motion motion);
  // The motion Attack with its "attack" state played at once, from its start
  // (a new strike or shot).
  void Attack();
  // An attacking actor stands idle once the strike's clip has played (at
  // once when it has), unless its motion is set otherwise meanwhile.
  void EndAttack();
  // Plays the motion's state at once (crossfading) when the animator shows
  // another one, ahead of whatever its queue would let finish first.
  void ShowMotion();
  // The animator shows the motion's state at full weight (always true
  // without an animator).
  bool IsMotionShown() const;

  // --- stats (an unregistered stat, or registering one twice, throws) ---
  void RegisterSV(StatValue stat, float baseValue);
  void RegisterSV(StatValue stat, float baseValue, float value);
  void ResetSV(StatValue stat) { Stat(stat).Reset(); }
  void HealSV(StatValue stat, float value) { Stat(stat).AddValue(value); }
  void DamageSV(StatValue stat, float value) { Stat(stat).AddValue(-value); }
  float GetSV(StatValue stat) const { return Stat(stat).value; }
  float GetBaseSV(StatValue stat) const { return Stat(stat).baseValue; }
  void SetSV(StatValue stat, float value) { Stat(stat).SetBaseValue(value); }
  void ModSV(StatValue stat, float value) { Stat(stat).AddBaseValue(value); }
  bool HasSV(StatValue stat) const { return svDict_.count(stat) != 0; }

  // --- movement and facing ---
  const engine::Vec3& Velocity() const { return velocity_; }
  void Walk(const engine::Vec3& direction, bool rotate);
  void Run(const engine::Vec3& direction, bool rotate);
  void StopMovement();
  void Look(const engine::Vec3& direction, bool useTransform);
  // An instant change of the body's velocity (units per second) on top of
  // the actor's own motion, carried out by the next physics step only: a
  // shove of velocityChange x one step length. Knocks before one step add up.
  void Knock(const engine::Vec3& velocityChange);
  void Kill();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  bool Move(const engine::Vec3& direction, float speed, bool rotate);
  void UpdateBody(bool physicsStep);
  StatValueData& Stat(StatValue stat);
  const StatValueData& Stat(StatValue stat) const;

  std::map<StatValue, StatValueData> svDict_;
  engine::Ref<engine::RigidBody> rb_;
  engine::Ref<Actors::SimpleAnimator> animator_;
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<Actors::Sight> sight_;
  bool isPlayer_ = false;
  bool isAlly_ = false;
  engine::Vec3 velocity_{0, 0, 0};
  engine::Vec3 knock_{0, 0, 0};  // waiting for the next physics step
  Actors::Motion motion_ = Actors::Motion::Idle;
  bool dead_ = false;
  float idleAfterAttack_ = -1;  // seconds of the strike left before idle; below 0: none
};

}  // namespace Ombrel::Items
