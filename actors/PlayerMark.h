#pragma once
#include "engine/core/Ref.h"
#include "framework/SceneSingleton.h"

namespace Ombrel::Items {

class Actor;

// Stand-in for the player component until it exists: sits on the player's
// item template, marks the actor beside it as the player before the first
// frame, and is how the rest of the game finds the player's actor
// (PlayerMark::PlayerActor()). The player component takes over both duties.
class PlayerMark : public Mirel::SceneSingleton<PlayerMark> {
 public:
  // The player's actor in the current game scene, or null.
  static Actor* PlayerActor();
  Actor* GetActor() const { return actor_.Get(); }

  void Awake() override;
  void Start() override;

 private:
  engine::Ref<Actor> actor_;
};

}  // namespace Ombrel::Items
