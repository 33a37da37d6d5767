/*
 * Registers itself and fetches its actor in Awake, so that Start can mark that actor as the
 * player.
 */
#include "actors/PlayerMark.h"

#include "actors/Actor.h"

namespace Ombrel::Items {

Actor* PlayerMark::PlayerActor() {
  PlayerMark* mark = Instance();
  return mark ? mark->GetActor() : nullptr;
}

void PlayerMark::Awake() {
  RegisterSceneSingleton();
  actor_ = GetComponent<Actor>();
}

void PlayerMark::Start() {
  if (Actor* a = actor_.Get()) a->MarkPlayer();
}

}  // namespace Ombrel::Items
