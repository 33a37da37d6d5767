/*
 * Moves a coin in physics steps, in one of two modes chosen by whether player is set. GoToPlayer
 * switches from falling to flying, and OnDisable undoes that switch so the pool hands out a
 * falling coin next time.
 */
#include "items/Coin.h"

#include "actors/Player.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "framework/Spawner.h"

namespace Ombrel {

void Coin::FindParts() {
  if (!rigidbodySelf) rigidbodySelf = GetComponent<engine::RigidBody>();
  if (!colliderSelf) colliderSelf = GetComponent<engine::Collider>();
}

void Coin::OnEnable() { FindParts(); }

void Coin::Start() {
  if (engine::RigidBody* rb = rigidbodySelf.Get()) rb->SetUseGravity(false);
}

void Coin::GoToPlayer(Actors::Player* target) {
  player = target;
  if (engine::Collider* c = colliderSelf.Get()) c->SetTrigger(true);
  if (engine::RigidBody* rb = rigidbodySelf.Get()) rb->SetKinematic(true);
}

void Coin::FixedUpdate() {
  engine::RigidBody* rb = rigidbodySelf.Get();
  if (!rb) return;
  const float dt = engine::Time::FixedDeltaTime();
  const engine::Vec3 angles = engine::math::EulerAngles(rb->Rotation());
  rb->MoveRotation(engine::math::Euler(angles + engine::Vec3(0, angularVelocity * dt, 0)));
  const Actors::Player* target = player.Get();
  if (!target) {
    rb->AddForce(engine::Vec3(0, gravityScale * gravityValue, 0), engine::ForceMode::Acceleration);
    return;
  }
  const engine::Vec3 position = rb->Position();
  const engine::Vec3 d = target->GetTransform().Position() + engine::Vec3(0, 1, 0) - position;
  const float distance = glm::length(d);
  if (distance > 0) rb->MovePosition(position + d / distance * velocity * dt);
  // The distance was measured before this step's move: with steps of 0.02 s a coin covers 0.8
  // units, so one found at 1.5 from a resting player moves to 0.7 and is collected on the next
  // step.
  if (distance < 1) {
    // Raised before UnSpawn, because giving the coin back disables it and OnDisable clears player.
    player->onCoinCollected.Invoke();
    if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
  }
}

void Coin::OnDisable() {
  player = nullptr;
  if (engine::Collider* c = colliderSelf.Get()) c->SetTrigger(false);
  if (engine::RigidBody* rb = rigidbodySelf.Get()) rb->SetKinematic(false);
}

}  // namespace Ombrel
