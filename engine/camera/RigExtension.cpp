/*
 * Registers an extension with the virtual camera on its own object, and removes it again unless
 * that camera is being destroyed too.
 */
#include "engine/camera/RigExtension.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"

namespace engine {

void RigExtension::Awake() {
  vcam_ = GetComponent<VirtualCamera>();
  if (vcam_) vcam_->AddExtension(this);
}

void RigExtension::OnDestroy() {
  if (vcam_ && !vcam_->IsDestroying()) vcam_->RemoveExtension(this);
  vcam_ = nullptr;
}

}  // namespace engine
