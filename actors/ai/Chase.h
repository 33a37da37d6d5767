#pragma once
#include <functional>

#include "actors/ai/IState.h"
#include "engine/core/Ref.h"

namespace Ombrel::Items {
class Actor;
}

namespace Ombrel::AI::States {

// Runs after `actorToChase` through the actor's navigation agent and calls
// `onCatchUp` with it once the actor's own sight sees it within
// `catchDistance` (world units). The callback normally changes the brain's
// state. A target that is dead or gone changes the brain to Idle. Closer
// than Global::AIChaseLookAtDistance, the actor turns towards the target
// itself every update. Allocates nothing per update.
class Chase : public IState<Items::Actor> {
 public:
  using CatchUp = std::function<void(Items::Actor&)>;
  Chase(Items::Actor* actorToChase, float catchDistance, CatchUp onCatchUp);

  Items::Actor* ActorToChase() const { return actorToChase_.Get(); }
  float CatchDistance() const { return catchDistance_; }

  // Already caught up: the callback runs and nothing else. Otherwise runs
  // ("run", run speed, stopping distance 1) and updates once.
  void OnEnter(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnUpdate(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnExit(Brain<Items::Actor>&, Items::Actor&) override {}

 private:
  bool IsCatchedUp(Items::Actor& actor);

  engine::Ref<Items::Actor> actorToChase_;
  CatchUp onCatchUp_;
  float catchDistance_;
};

}  // namespace Ombrel::AI::States
