#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace Ombrel {

// Turns its object to face the screen after every frame's updates and rolls
// it to show the parent's heading on the ground plane (a parent facing +z
// gives roll 0, one facing +x roll -90).
class Billboard : public engine::Component {
 public:
  // The game camera's transform, or null when there is none.
  engine::Transform* CameraTransform() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Object> cameraObject_;
};

}  // namespace Ombrel
