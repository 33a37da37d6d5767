#pragma once
#include "engine/core/Component.h"
#include "engine/core/PhaseHook.h"

namespace engine {

class Camera;
class VirtualCamera;

// The rig's brain, on the real camera's object: after each frame's updates
// (the Late phase, at FramePriority::CameraRig, after tweens and animation)
// it runs the pipeline of the live virtual camera of highest priority with
// the frame's (scaled) time step and puts the real camera at the result
// (pose and lens).
class CameraRig : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // One step of the rig (called after each frame's updates).
  void Drive(float deltaTime);
  VirtualCamera* ActiveVirtualCamera() const;

 private:
  PhaseHook hook_;
};

}  // namespace engine
