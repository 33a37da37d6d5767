#pragma once
#include "actors/ai/IState.h"

namespace Ombrel::Items {
class Actor;
}

namespace Ombrel::AI::States {

// Stands still: on entering, the actor stops (velocity zero, "idle").
class Idle : public IState<Items::Actor> {
 public:
  void OnEnter(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnUpdate(Brain<Items::Actor>&, Items::Actor&) override {}
  void OnExit(Brain<Items::Actor>&, Items::Actor&) override {}
};

}  // namespace Ombrel::AI::States
