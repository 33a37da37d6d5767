/*
 * Pursues a target by steering the navigation agent and testing sight and distance for a catch.
 * OnEnter and OnUpdate share IsCatchedUp, which runs the callback itself. Both return right after
 * it succeeds, because the callback may already have put another state in place of this one.
 */
#include "actors/ai/Chase.h"

#include <utility>

#include "actors/Actor.h"
#include "actors/Global.h"
#include "actors/Sight.h"
#include "actors/ai/Brain.h"
#include "actors/ai/Idle.h"
#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"

namespace Ombrel::AI::States {

using Items::Actor;

Chase::Chase(Actor* target, float catchDistance_, CatchUp onCatchUp_)
    : actorToChase_(target), onCatchUp_(std::move(onCatchUp_)), catchDistance_(catchDistance_) {}

bool Chase::IsCatchedUp(Actor& actor) {
  Actor* target = actorToChase_.Get();
  const Actors::Sight* sight = actor.GetSight();
  if (!target || !sight || !sight->IsActorInSight(target)) return false;
  if (glm::length(target->GetTransform().Position() - actor.GetTransform().Position()) > catchDistance_) return false;
  if (onCatchUp_) onCatchUp_(*target);
  return true;
}

void Chase::OnEnter(Brain<Actor>& brain, Actor& actor) {
  // Tested before any motion is set, so an actor already close enough does not start running.
  if (IsCatchedUp(actor)) return;
  actor.SetMotion(Actors::Motion::Run);
  if (engine::NavAgent* agent = actor.Agent()) {
    agent->speed = actor.runSpeed;
    agent->stoppingDistance = 1;
  }
  OnUpdate(brain, actor);
}

void Chase::OnUpdate(Brain<Actor>& brain, Actor& actor) {
  Actor* target = actorToChase_.Get();
  if (!target || target->IsDead()) {
    brain.ChangeState<Idle>();
    return;
  }
  engine::NavAgent* agent = actor.Agent();
  // A stopped agent skips the rest of the update, catch test included; a dead target was dealt
  // with above.
  if (agent && agent->IsStopped()) return;
  const engine::Vec3 targetPosition = target->GetTransform().Position();
  const engine::Vec3 d = targetPosition - actor.GetTransform().Position();
  if (glm::length(d) < Global::AIChaseLookAtDistance) actor.Look(engine::math::Normalized(d), false);
  if (!agent) {
    IsCatchedUp(actor);
    return;
  }
  agent->SetDestination(targetPosition);
  if (agent->PathPending()) return;
  if (IsCatchedUp(actor)) return;
  // The velocity follows the actor's own facing, not the straight line to the target.
  agent->SetVelocity(actor.GetTransform().Forward() * actor.runSpeed);
}

}  // namespace Ombrel::AI::States
