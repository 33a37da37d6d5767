/*
 * Passes each change of an obstacle's blocking switch or enabled state on to NavWorld. It
 * registers in Awake and leaves only in OnDestroy, so disabling it keeps its place in the mesh.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/nav/NavWorld.h"

namespace engine {

void NavObstacle::SetBlocking(bool blocking) {
  if (blocking == blocking_) return;
  blocking_ = blocking;
  if (world_) world_->ApplyObstacle(*this);
}

void NavObstacle::Awake() { GetRuntime().GetSystem<NavWorld>().AddObstacle(*this); }

void NavObstacle::OnEnable() {
  enabled_ = true;
  if (world_) world_->ApplyObstacle(*this);
}

void NavObstacle::OnDisable() {
  enabled_ = false;
  if (world_) world_->ApplyObstacle(*this);
}

void NavObstacle::OnDestroy() {
  if (world_) world_->RemoveObstacle(*this);
}

}  // namespace engine
