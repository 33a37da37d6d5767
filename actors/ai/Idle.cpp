/*
 * Halts the actor once on entry; updates and exit do nothing.
 */
#include "actors/ai/Idle.h"

#include "actors/Actor.h"

namespace Ombrel::AI::States {

void Idle::OnEnter(Brain<Items::Actor>&, Items::Actor& actor) { actor.StopMovement(); }

}  // namespace Ombrel::AI::States
