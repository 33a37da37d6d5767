/*
 * Forwards an agent's requests and queries to the NavWorld in world_, with fallback answers while
 * that pointer is null.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavWorld.h"

namespace engine {

void NavAgent::OnEnable() { GetRuntime().GetSystem<NavWorld>().AddAgent(*this); }

void NavAgent::OnDisable() {
  // Uses world_ rather than GetSystem, so disabling cannot create a NavWorld.
  if (world_) world_->RemoveAgent(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
  destination_ = target;
  // The destination is remembered even when there is no world and the call returns false.
  hasDestination_ = true;
  return world_ && world_->RequestDestination(*this, target);
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  if (world_) world_->ResetDestination(*this);
}

Vec3 NavAgent::Velocity() const { return world_ ? world_->AgentVelocity(*this) : Vec3(0); }
void NavAgent::SetVelocity(const Vec3& v) {
  if (world_) world_->SetAgentVelocity(*this, v);
}
Vec3 NavAgent::DesiredVelocity() const { return world_ ? world_->AgentDesiredVelocity(*this) : Vec3(0); }
bool NavAgent::PathPending() const { return world_ && world_->AgentPathPending(*this); }
bool NavAgent::HasPath() const { return world_ && world_->AgentHasPath(*this); }
float NavAgent::RemainingDistance() const {
  // Without a world, a remembered destination reads as unknown distance and no destination as 0.
  return world_ ? world_->AgentRemainingDistance(*this) : (hasDestination_ ? kUnknownDistance : 0.0f);
}
// Falls back to the object's own world position, so callers get a usable point without a world.
Vec3 NavAgent::NextPosition() const { return world_ ? world_->AgentPosition(*this) : GetTransform().Position(); }
void NavAgent::SetNextPosition(const Vec3& p) {
  if (world_) world_->SetAgentPosition(*this, p);
}
bool NavAgent::Warp(const Vec3& p) { return world_ && world_->WarpAgent(*this, p); }

}  // namespace engine
