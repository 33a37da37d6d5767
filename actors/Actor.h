#pragma once
#include <map>

#include "actors/StatValue.h"
#include "actors/StatValueData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
class NavAgent;
}  // namespace engine

namespace Ombrel {
class HealthBar;
class Indicator;
}  // namespace Ombrel

namespace Ombrel::Items {

class SimpleAnimator;
class Sight;

// The component every character carries: it binds the physics body, the
// animator, the navigation agent and the sight, owns the movement intent and facing,
// the stats, the role flags and the two markers shown over the character.
// Life and motion states are read from the animator's current state name.
class Actor : public engine::Component {
 public:
  // --- template settings ---
  bool isPassive = false;
  float walkSpeed = 3;
  float runSpeed = 8;
  float turnRate = 0.4f;  // share of the remaining turn made by each smooth Look

  // --- parts found at creation ---
  engine::RigidBody* Rb() const { return rb_.Get(); }
  SimpleAnimator* Animator() const { return animator_.Get(); }
  engine::NavAgent* Agent() const { return agent_.Get(); }
  Sight* GetSight() const { return sight_.Get(); }  // may be absent
  Ombrel::HealthBar* GetHealthBar() const { return healthBar_.Get(); }
  Ombrel::Indicator* GetIndicator() const { return indicator_.Get(); }

  // --- roles ---
  bool IsPlayer() const { return isPlayer_; }
  bool IsAlly() const { return isAlly_; }
  bool IsEnemy() const { return !isPlayer_ && !isAlly_; }
  void MarkPlayer();
  void MarkAlly() { isAlly_ = true; }

  // --- states, from the animator ---
  bool IsIdle() const;
  bool IsWalking() const { return StateIs("walk"); }
  bool IsRunning() const { return StateIs("run"); }
  bool IsAttacking() const { return StateIs("attack"); }
  bool IsDead() const { return StateIs("dead"); }
  bool IsMoving() const { return IsWalking() || IsRunning(); }
  bool CanBeTargeted() const { return !isPassive && !IsDead(); }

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
  bool HasSV(StatValue stat) const { return svDict.count(stat) != 0; }

  // --- movement and facing ---
  const engine::Vec3& Velocity() const { return velocity_; }
  void Walk(const engine::Vec3& direction, bool rotate);
  void Run(const engine::Vec3& direction, bool rotate);
  void StopMovement();
  void Look(const engine::Vec3& direction, bool useTransform);
  // An instant change of the body's velocity (units per second) on top of
  // the actor's own motion, carried out by the next physics step: a shove
  // of velocityChange x one step length.
  void Knock(const engine::Vec3& velocityChange);
  void Kill();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  bool Move(const engine::Vec3& direction, float speed, bool rotate);
  void UpdateBody(bool physicsStep);
  bool StateIs(const char* name) const;
  StatValueData& Stat(StatValue stat);
  const StatValueData& Stat(StatValue stat) const;

  std::map<StatValue, StatValueData> svDict;
  engine::Ref<engine::RigidBody> rb_;
  engine::Ref<SimpleAnimator> animator_;
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<Sight> sight_;
  engine::Ref<Ombrel::HealthBar> healthBar_;
  engine::Ref<Ombrel::Indicator> indicator_;
  bool isPlayer_ = false;
  bool isAlly_ = false;
  engine::Vec3 velocity_{0, 0, 0};
  engine::Vec3 knock_{0, 0, 0};  // waiting for the next physics step
};

}  // namespace Ombrel::Items
