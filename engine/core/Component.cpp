/*
 * Switches components on and off and hands their routines to the Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
  // Marked dead before the release, since other holders may keep the block and read the flag.
  life_->alive = false;
  life_->Release();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an attached, active, living object only the flag is stored.
  if (!object_ || dying_ || object_->dying_ || !object_->activeInHierarchy_) return;
  if (object_->runtime_->constructionDepth_ > 0) return;
  if (enabled)
    object_->runtime_->ActivateComponent(this);
  else
    object_->runtime_->LeaveEnabled(this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetRuntime().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { GetRuntime().StopRoutine(handle); }
void Component::StopAllRoutines() { GetRuntime().StopRoutinesOf(this); }

}  // namespace engine
