#include "presentation/Billboard.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "presentation/CameraExtension.h"

namespace Ombrel {

namespace {

engine::Object* CameraExtensionObject() {
  CameraExtension* cam = CameraExtension::Instance();
  return cam ? &cam->GameObject() : nullptr;
}

}  // namespace

void Billboard::Awake() { cameraObject_ = CameraExtensionObject(); }

engine::Transform* Billboard::CameraTransform() const {
  engine::Object* o = cameraObject_.Get();
  return o ? &o->GetTransform() : nullptr;
}

void Billboard::LateUpdate() {
  // A billboard made before the scene's camera (a pooled mark prewarmed
  // first) finds it on its first frame.
  if (!cameraObject_) cameraObject_ = CameraExtensionObject();
  engine::Transform* cam = CameraTransform();
  if (!cam) return;
  engine::Transform& t = GetTransform();
  t.SetRotation(engine::math::LookRotation(cam->Forward(), cam->Up()));
  const engine::Vec3 e = t.EulerAngles();
  // A root billboard has no parent heading to show: it reads as facing +z.
  const engine::Vec3 f = t.Parent() ? t.Parent()->Forward() : engine::Vec3(0, 0, 1);
  t.SetEulerAngles(engine::Vec3(e.x, e.y, std::atan2(f.z, f.x) * 57.29578f - 90.0f));
}

}  // namespace Ombrel
