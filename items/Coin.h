#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace Ombrel {

namespace Actors {
class Player;
}  // namespace Actors

// A pooled coin ("loot_coin") on its own body. It spins about the vertical
// at `angularVelocity` degrees per second and, without a target, falls under
// its own gravity (`gravityScale` x 9.81 units/s², whatever its mass; the
// world's gravity is off for it) and bounces off what it meets. After
// GoToPlayer it is a kinematic trigger that flies at `velocity` units per
// second toward the point 1 unit above the player's feet; the first physics
// step that finds it within 1 unit of that point raises the player's
// `onCoinCollected` and gives it back to the spawner. Disabling it (giving it back) forgets the player and makes it a
// solid falling body again. A destroyed player leaves it falling.
class Coin : public engine::Component {
 public:
  static constexpr float gravityValue = -9.81f;
  float gravityScale = 4;  // times gravityValue (units/s^2, downward) while falling; 0 floats, negative rises
  float angularVelocity = 1000;  // degrees per second
  float velocity = 40;           // units per second towards the player; 0 never arrives
  engine::Ref<engine::RigidBody> rigidbodySelf;
  engine::Ref<engine::Collider> colliderSelf;
  engine::Ref<Actors::Player> player;

  void GoToPlayer(Actors::Player* target);
  bool IsFlying() const { return static_cast<bool>(player); }

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  // What the editing tools do on a reset: find the body and collider again.
  void Reset() { FindParts(); }

 private:
  void FindParts();
};

}  // namespace Ombrel
