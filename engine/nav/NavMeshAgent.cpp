/*
 * Forwards a character's path requests and state queries to NavMeshWorld, which it joins on enable
 * and leaves on disable. While world_ is null, queries give neutral answers and commands do no
 * more than note the destination, so callers need no check of their own.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavMeshWorld.h"

namespace engine {

void NavMeshAgent::OnEnable() { GetRuntime().GetSystem<NavMeshWorld>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (world_) world_->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  // Stored before the world is asked, so the target outlives a request that returns false.
  destination_ = target;
  hasDestination_ = true;
  return world_ && world_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (world_) world_->ResetDestination(*this);
}

Vec3 NavMeshAgent::Velocity() const { return world_ ? world_->AgentVelocity(*this) : Vec3(0); }
void NavMeshAgent::SetVelocity(const Vec3& v) {
  if (world_) world_->SetAgentVelocity(*this, v);
}
Vec3 NavMeshAgent::DesiredVelocity() const { return world_ ? world_->AgentDesiredVelocity(*this) : Vec3(0); }
bool NavMeshAgent::PathPending() const { return world_ && world_->AgentPathPending(*this); }
bool NavMeshAgent::HasPath() const { return world_ && world_->AgentHasPath(*this); }
float NavMeshAgent::RemainingDistance() const {
  // With no world, a wanted destination counts as infinitely far, so a test such as remaining <=
  // 0.5 cannot report arrival early.
  return world_ ? world_->AgentRemainingDistance(*this) : (hasDestination_ ? kUnknownDistance : 0.0f);
}
Vec3 NavMeshAgent::NextPosition() const { return world_ ? world_->AgentPosition(*this) : GetTransform().Position(); }
void NavMeshAgent::SetNextPosition(const Vec3& p) {
  if (world_) world_->SetAgentPosition(*this, p);
}
bool NavMeshAgent::Warp(const Vec3& p) { return world_ && world_->WarpAgent(*this, p); }

}  // namespace engine
