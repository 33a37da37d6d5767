#pragma once
#include "actors/ai/IState.h"
#include "engine/core/Ref.h"

namespace Ombrel::Items {
class Actor;
}

namespace Ombrel::AI::States {

// Stands idle while the alarm is raised, until the actor that raised it is
// dead (or gone); then changes to Idle.
class Alert : public IState<Items::Actor> {
 public:
  explicit Alert(Items::Actor* actorThatTriggerAlert);
  Items::Actor* ActorThatTriggerAlert() const { return actorThatTriggerAlert_.Get(); }

  // Queues "idle", then updates once.
  void OnEnter(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnUpdate(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnExit(Brain<Items::Actor>&, Items::Actor&) override {}

 private:
  engine::Ref<Items::Actor> actorThatTriggerAlert_;
};

}  // namespace Ombrel::AI::States
