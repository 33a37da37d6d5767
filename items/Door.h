#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "stage/Item.h"

namespace engine {
class AudioClip;
class Collider;
class NavObstacle;
class Object;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Ombrel::Items {

// The level's exit. Unlocked at spawn until the first Lock(). Locked, its
// solid blocker and its bars are on, its sign shows the shut padlock, its
// light rays are off, and its doorway is closed to the navigation (agents
// plan around it; nothing is rebuilt). Unlock() turns all of that round and
// plays the unlock sound with a short camera shake (frequency 6, amplitude 2,
// 0.2 s). Repeated Lock() or Unlock() calls do nothing. OnEnter is raised when
// the player's object enters the trigger volume of the unlocked door; a
// locked door ignores everything.
class Door : public Plexa::Item {
 public:
  // --- template settings ---
  engine::Ref<engine::SpriteRenderer> container;  // the sign
  std::shared_ptr<engine::Sprite> spriteLock, spriteUnlock;
  engine::Ref<engine::Collider> colliderDoor;
  engine::Ref<engine::NavObstacle> navObstacle;  // the doorway's way through
  engine::Ref<engine::Object> bars;              // shown while locked
  std::shared_ptr<engine::AudioClip> audioClipUnlock;
  engine::Ref<engine::Object> gateRayParticle;

  bool IsLocked() const { return isLock_; }
  void Lock();
  void Unlock();
  engine::Event<>& OnEnter() { return onEnter_; }

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Show(bool locked);
  bool isLock_ = false;
  engine::Event<> onEnter_;
};

}  // namespace Ombrel::Items
