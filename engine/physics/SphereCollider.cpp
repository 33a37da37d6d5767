/*
 * Sizes a sphere by its largest axis scale, both for the world box and for the Bullet shape.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const {
  const Transform& t = GetTransform();
  const Vec3 s = glm::abs(t.LossyScale());
  rotation = t.Rotation();
  // The offset uses the signed scale, so mirroring flips it; the extents use absolute values:
  // radius 0.5 at scale (1, -3, 2) gives 1.5.
  center = t.Position() + rotation * (Center() * t.LossyScale());
  halfExtents = Vec3(std::abs(radius_) * std::max(s.x, std::max(s.y, s.z)));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
  const float r = std::abs(radius_) * std::max(scale.x, std::max(scale.y, scale.z));
  return std::make_unique<btSphereShape>(std::max(r, 1e-3f));
}

}  // namespace engine
