#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {
class Transform;
}

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel::Actors {

// What the actors and items of one Runtime tell whatever shows them: the
// markers over and under a character, damage numbers, the camera. They raise
// these events and never reach for what shows them; the presentation listens
// (owner-bound listeners, added when the game's templates are registered and
// when the game camera wakes). With no one listening nothing is shown.
// Raising an event allocates nothing.
class WorldCues : public engine::RuntimeSystem {
 public:
  explicit WorldCues(engine::Runtime&) {}
  // The cues of the current Runtime, made on first use.
  static WorldCues& Current() { return engine::Runtime::Current().GetSystem<WorldCues>(); }

  // A targetable (not passive) actor woke: it wants its health bar and its
  // ring. Raised at the end of its Awake.
  engine::Event<Items::Actor&> onActorAwake;
  // An actor is destroyed: whatever was shown for it goes.
  engine::Event<Items::Actor&> onActorDestroyed;
  // An actor became the player: its markers take the player's look and the
  // game camera follows it.
  engine::Event<Items::Actor&> onPlayerMarked;
  // From now on the actor's health bar floats at this offset from its
  // position (units; a dog's bar is lower than a man's).
  engine::Event<Items::Actor&, const engine::Vec3&> onHealthBarOffset;
  // A shot of the player's side struck the actor: the damage dealt (health
  // points) and whether it was a critical hit.
  engine::Event<Items::Actor&, float, bool> onStruck;
  // A guard reacted to the alarm: a mark pops up over it and follows it.
  engine::Event<Items::Actor&> onGuardAlerted;
  // The guard's mark goes (the guard died); nothing when it has none.
  engine::Event<Items::Actor&> onGuardMarkEnded;
  // The game camera shakes: `frequency` and `amplitude` of its noise for
  // `seconds` (all > 0).
  engine::Event<float, float, float> onShake;
};

}  // namespace Ombrel::Actors
