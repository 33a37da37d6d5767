#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class Collider;
class RigidBody;
}  // namespace engine

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

// A pooled bullet that flies straight along its forward at `velocity` units
// per second, moved by each physics step, and resolves what its trigger
// touches:
//   - an object without an Actor (a wall): the wall sound, impact 2;
//   - an enemy struck by a shot of the player's side: the body sound, a
//     knock-back of forward x knockbackDistance x 2 units per second, a 20 %
//     chance of a critical hit (double damage, camera shake), a damage
//     number, the damage; impact 1;
//   - the player's side struck by an enemy's shot: the damage; impact 0;
//   - the shooter's own side: nothing, it flies on.
// After an impact it goes back to the spawner and the impact effect
// particleIds[impact] appears at its position, at the height of the struck
// object. Trigger volumes of other things (zones, other bullets) are flown
// through. It has no lifetime of its own. Allocates nothing per step.
class ProjectileForward : public engine::Component {
 public:
  static constexpr float kCriticalChance = 0.2f;

  std::array<std::string, 3> particleIds{"bullet_hit_player", "bullet_hit_enemy", "bullet_hit_wall"};
  engine::Ref<engine::RigidBody> rb;
  engine::Ref<Items::Actor> owner;
  float damage = 0;
  float velocity = 20;           // template-set
  float knockbackDistance = 10;  // template-set
  std::shared_ptr<engine::AudioClip> hitBodyClip, hitWallClip;

  void Initialize(Items::Actor* owner, const engine::Vec3& forward, float damage);

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Impact(int outcome, const engine::Collider& other);
  bool ownerWasEnemy_ = false;  // the shooter's side when it fired
  // Where the flight has got to. Kept here because a body placed through
  // its transform reports its new pose only once a step has run.
  engine::Vec3 position_{0, 0, 0};
};

}  // namespace Ombrel::Actors
