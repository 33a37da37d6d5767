#pragma once
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera;

// Base of components that adjust a virtual camera's result: placed on the
// virtual camera's object, it connects at creation and is called after each
// stage of the pipeline with the stage, the state to adjust and the frame's
// time step. Disabled extensions are still called; they check Enabled().
class RigExtension : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  VirtualCamera* Vcam() const { return vcam_; }
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, RigStage stage, CameraState& state, float deltaTime) = 0;

 private:
  VirtualCamera* vcam_ = nullptr;
};

}  // namespace engine
