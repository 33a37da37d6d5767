#pragma once
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class RigExtension;
class RigNoise;

// A virtual camera of the camera rig: it works out where the real camera
// should be, and the rig's brain (CameraRig) copies the result of the live
// one with the highest priority onto the real camera after each frame's
// updates. The pipeline:
//   Body     - keeps `followOffset` (world space) from the follow target,
//              damped per axis by `damping` (seconds to close nearly all of
//              a gap; 0 snaps); without a target the camera's own position.
//   Aim      - looks at the look-at target (damped by `aimDamping`); without
//              one the camera's own orientation.
//   Noise    - the RigNoise stage on the same object, when there is one.
//   Finalize - nothing of its own: the last chance for extensions.
// After each stage every extension's hook is called with the state.
class VirtualCamera : public Component {
 public:
  Lens lens;
  int priority = 10;
  Vec3 followOffset{0, 10, -8};
  Vec3 damping{0, 0, 0};
  float aimDamping = 0;

  void SetFollow(Transform* t) { follow_ = t ? &t->GameObject() : nullptr; }
  void SetLookAt(Transform* t) { lookAt_ = t ? &t->GameObject() : nullptr; }
  Transform* Follow() const { return follow_ ? &follow_->GetTransform() : nullptr; }
  Transform* LookAt() const { return lookAt_ ? &lookAt_->GetTransform() : nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // Runs the pipeline for a frame of `deltaTime` seconds (a negative step
  // drops the damping history: the camera cuts to its goal).
  void UpdateState(float deltaTime);
  const CameraState& State() const { return state_; }
  // Forgets the previous frame, so the next update snaps without damping.
  void InvalidateState() { previousValid_ = false; }

  void AddExtension(RigExtension* e);
  void RemoveExtension(RigExtension* e);
  // The noise stage on this object, or none.
  RigNoise* Noise() const;

  int registryIndex = -1;

 private:
  void Invoke(RigStage stage, float dt);
  Ref<Object> follow_, lookAt_;
  std::vector<RigExtension*> extensions_;
  CameraState state_;
  Vec3 previousPosition_{0, 0, 0};
  Quat previousOrientation_{1, 0, 0, 0};
  bool previousValid_ = false;
};

}  // namespace engine
