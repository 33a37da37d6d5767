/*
 * Drives a looped walk in two phases, walking and waiting, told apart by `isTargetReached_`.
 * OnEnter sends the agent to the nearest waypoint, OnUpdate detects arrival and counts the wait,
 * and NextWaypoint starts the next leg. Wait and yaw are copied from the waypoint when its leg
 * starts, so later edits to them apply from the next visit.
 */
#include "actors/ai/Patrol.h"

#include <cmath>

#include "actors/Actor.h"
#include "actors/Waypoints.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"

namespace Ombrel::AI::States {

using Items::Actor;

Patrol::Patrol(Items::Waypoints* route) : waypoints_(route) {}

void Patrol::OnEnter(Brain<Actor>&, Actor& actor) {
  const Items::Waypoints* route = waypoints_.Get();
  if (!route || route->data.empty()) {
    actor.StopMovement();
    return;
  }
  actor.SetMotion(Actors::Motion::Walk);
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
  currentWaypoint_ = nearest;
  const Items::Waypoints::Data& w = route->data[nearest];
  rotation_ = w.rotationInDegree;
  waitDuration_ = w.waitDuration;
  waitDurationCounter_ = 0;
  isTargetReached_ = false;
  if (agent) agent->SetDestination(w.point);
}

void Patrol::OnUpdate(Brain<Actor>&, Actor& actor) {
  engine::NavAgent* agent = actor.Agent();
  if (!agent || agent->PathPending()) return;
  // Arrival is latched: an actor pushed farther than 0.5 away during its wait goes on waiting
  // instead of walking again.
  if (agent->RemainingDistance() < kReachedDistance)
    isTargetReached_ = true;
  else if (!isTargetReached_)
    return;  // still walking
  if (!actor.IsIdle()) actor.SetMotion(Actors::Motion::Idle);
  waitDurationCounter_ += engine::Time::DeltaTime();
  const float r = rotation_ * engine::math::Deg2Rad;
  actor.Look(engine::Vec3(std::sin(r), 0, std::cos(r)), false);
  if (waitDurationCounter_ > waitDuration_) {
    // Subtracting keeps the overshoot: a wait of 2 s that ends at 2.01 s starts the next count at
    // about 0.01 s.
    waitDurationCounter_ -= waitDuration_;
    NextWaypoint(actor);
  }
}

void Patrol::NextWaypoint(Actor& actor) {
  const Items::Waypoints* route = waypoints_.Get();
  if (!route || route->data.empty()) return;
  isTargetReached_ = false;
  // Wraps at the route's current size: with 4 points, index 3 leads back to 0.
  currentWaypoint_ = (currentWaypoint_ + 1) % static_cast<int>(route->data.size());
  const Items::Waypoints::Data& w = route->data[currentWaypoint_];
  waitDuration_ = w.waitDuration;
  rotation_ = w.rotationInDegree;
  actor.SetMotion(Actors::Motion::Walk);
  if (engine::NavAgent* agent = actor.Agent()) agent->SetDestination(w.point);
}

}  // namespace Ombrel::AI::States
