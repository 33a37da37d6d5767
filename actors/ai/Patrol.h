#pragma once
#include "actors/ai/IState.h"
#include "engine/core/Ref.h"

namespace Ombrel::Items {
class Actor;
class Waypoints;
}  // namespace Ombrel::Items

namespace Ombrel::AI::States {

// Walks a route of waypoints as a loop through the actor's navigation agent,
// starting at the waypoint nearest the actor. At each one it stands ("idle")
// for the waypoint's wait, turning smoothly to its facing, then walks on to
// the next, the last leading back to the first. Time waited past a wait is
// carried into the next one. A route that is missing or empty leaves the
// actor standing. Allocates nothing per update.
class Patrol : public IState<Items::Actor> {
 public:
  static constexpr float kReachedDistance = 0.5f;  // path left when a waypoint counts as reached

  explicit Patrol(Items::Waypoints* waypoints);

  int CurrentWaypoint() const { return currentWaypoint_; }
  bool IsTargetReached() const { return isTargetReached_; }
  float WaitDurationCounter() const { return waitDurationCounter_; }
  float Rotation() const { return rotation_; }

  void OnEnter(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnUpdate(Brain<Items::Actor>& brain, Items::Actor& actor) override;
  void OnExit(Brain<Items::Actor>&, Items::Actor&) override {}

 private:
  void NextWaypoint(Items::Actor& actor);

  int currentWaypoint_ = 0;
  float rotation_ = 0;  // degrees of yaw to face while waiting
  float waitDuration_ = 0;
  float waitDurationCounter_ = 0;
  bool isTargetReached_ = false;
  engine::Ref<Items::Waypoints> waypoints_;
};

}  // namespace Ombrel::AI::States
