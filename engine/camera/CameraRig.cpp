/*
 * Moves the real camera from the hook that OnEnable registers and OnDisable resets. Drive asks the
 * registry for the winning virtual camera, runs its pipeline and copies the resulting pose and
 * lens over. With no registry or no enabled virtual camera, the real camera stays as it was.
 */
#include "engine/camera/CameraRig.h"

#include "engine/camera/RigRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

void CameraRig::OnEnable() {
  hook_ = GetRuntime().AddPhaseHook(FramePhase::Late, FramePriority::CameraRig, [this] { Drive(Time::DeltaTime()); });
}
void CameraRig::OnDisable() { hook_.Reset(); }

VirtualCamera* CameraRig::ActiveVirtualCamera() const {
  auto* r = GetRuntime().FindSystem<RigRegistry>();
  return r ? r->Active() : nullptr;
}

void CameraRig::Drive(float dt) {
  VirtualCamera* v = ActiveVirtualCamera();
  if (!v) return;
  v->UpdateState(dt);
  const CameraState& s = v->State();
  GetTransform().SetPositionAndRotation(s.FinalPosition(), s.FinalOrientation());
  if (Camera* cam = GetComponent<Camera>()) {
    cam->orthographic = s.lens.orthographic;
    cam->orthographicSize = s.lens.orthographicSize;
    cam->fieldOfView = s.lens.fieldOfView;
    cam->nearClip = s.lens.nearClip;
    cam->farClip = s.lens.farClip;
  }
}

}  // namespace engine
