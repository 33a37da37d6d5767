/*
 * Switches the exit between locked and unlocked and reports the player entering it. Lock and
 * Unlock change isLock_ and pass the new state to Show, which sets the door's parts;
 * OnTriggerEnter reads the same flag.
 */
#include "items/Door.h"

#include "actors/Player.h"
#include "actors/WorldCues.h"
#include "engine/core/Object.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/AudioManager.h"

namespace Ombrel::Items {

void Door::Lock() {
  if (isLock_) return;
  isLock_ = true;
  Show(true);
}

void Door::Unlock() {
  if (!isLock_) return;
  isLock_ = false;
  Show(false);
  Mirel::AudioManager::Instance()->Play(audioClipUnlock);
  GetRuntime().GetSystem<Actors::WorldCues>().onShake.Invoke(6, 2, 0.2f);
}

// Runs only on a change, so until the first Lock the parts stand as the template set them.
void Door::Show(bool locked) {
  if (engine::Collider* c = colliderDoor.Get()) c->SetEnabled(locked);
  if (engine::NavObstacle* o = navObstacle.Get()) o->SetBlocking(locked);
  if (engine::Object* b = bars.Get()) b->SetActive(locked);
  if (engine::SpriteRenderer* sign = container.Get()) sign->SetSprite(locked ? spriteLock : spriteUnlock);
  if (engine::Object* rays = gateRayParticle.Get()) rays->SetActive(!locked);
}

void Door::OnTriggerEnter(engine::Collider& other) {
  if (isLock_) return;
  const Actors::Player* player = Actors::Player::Instance();
  if (!player) return;
  engine::Object* entering = &other.GameObject();
  // A collider on a child stands for its whole body, so the body's object is what is compared with
  // the player's.
  if (engine::RigidBody* body = other.AttachedBody()) entering = &body->GameObject();
  if (entering == &player->GameObject()) onEnter_.Invoke();
}

}  // namespace Ombrel::Items
