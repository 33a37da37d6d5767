/*
 * Keeps an actor idle while polling the alarm's trigger, and hands over to Idle once that
 * reference is empty or dead.
 */
#include "actors/ai/Alert.h"

#include "actors/Actor.h"
#include "actors/ai/Brain.h"
#include "actors/ai/Idle.h"

namespace Ombrel::AI::States {

Alert::Alert(Items::Actor* actor) : actorThatTriggerAlert_(actor) {}

void Alert::OnEnter(Brain<Items::Actor>& brain, Items::Actor& actor) {
  actor.SetMotion(Actors::Motion::Idle);
  // A trigger already dead leads to Idle within this call.
  OnUpdate(brain, actor);
}

void Alert::OnUpdate(Brain<Items::Actor>& brain, Items::Actor&) {
  const Items::Actor* trigger = actorThatTriggerAlert_.Get();
  if (!trigger || trigger->IsDead()) brain.ChangeState<Idle>();
}

}  // namespace Ombrel::AI::States
