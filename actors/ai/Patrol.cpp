#include "actors/ai/Patrol.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/Waypoints.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace Ombrel::AI::States {

using Items::Actor;

Patrol::Patrol(Items::Waypoints* route) : waypoints(route) {}

void Patrol::OnEnter(Brain<Actor>&, Actor& actor) {
  const Items::Waypoints* route = waypoints.Get();
  if (!route || route->data.empty()) {
    actor.StopMovement();
    return;
  }
  actor.SetMotion(Items::Motion::Walk);
  engine::NavAgent* agent = actor.Agent();
  if (agent) {
    agent->speed = actor.walkSpeed;
    agent->stoppingDistance = 0;
  }
  // The nearest waypoint; on a tie the earlier one.
  const engine::Vec3 own = actor.GetTransform().Position();
  int nearest = 0;
  float nearestDistance = glm::length(route->data[0].point - own);
  for (int i = 1; i < static_cast<int>(route->data.size()); ++i) {
    const float d = glm::length(route->data[i].point - own);
    if (d < nearestDistance) nearest = i, nearestDistance = d;
  }
  currentWaypoint = nearest;
  const Items::Waypoints::Data& w = route->data[nearest];
  rotation = w.rotationInDegree;
  waitDuration = w.waitDuration;
  waitDurationCounter = 0;
  isTargetReached = false;
  if (agent) agent->SetDestination(w.point);
}

void Patrol::OnUpdate(Brain<Actor>&, Actor& actor) {
  engine::NavAgent* agent = actor.Agent();
  if (!agent || agent->PathPending()) return;
  if (agent->RemainingDistance() < kReachedDistance)
    isTargetReached = true;
  else if (!isTargetReached)
    return;  // still walking
  if (!actor.IsIdle()) actor.SetMotion(Items::Motion::Idle);
  waitDurationCounter += engine::Time::DeltaTime();
  const float r = rotation * engine::math::Deg2Rad;
  actor.Look(engine::Vec3(std::sin(r), 0, std::cos(r)), false);
  if (waitDurationCounter > waitDuration) {
    waitDurationCounter -= waitDuration;
    NextWaypoint(actor);
  }
}

void Patrol::NextWaypoint(Actor& actor) {
  const Items::Waypoints* route = waypoints.Get();
  if (!route || route->data.empty()) return;
  isTargetReached = false;
  currentWaypoint = (currentWaypoint + 1) % static_cast<int>(route->data.size());
  const Items::Waypoints::Data& w = route->data[currentWaypoint];
  waitDuration = w.waitDuration;
  rotation = w.rotationInDegree;
  actor.SetMotion(Items::Motion::Walk);
  if (engine::NavAgent* agent = actor.Agent()) agent->SetDestination(w.point);
}

}  // namespace Ombrel::AI::States
