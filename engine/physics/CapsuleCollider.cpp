/*
 * Derives a world box and a Bullet capsule from the same scaled radius and length, so bounds and
 * collision agree.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {
// Radius and whole length of the capsule at an absolute scale.
void Scaled(float radius, float height, int axis, const Vec3& s, float& r, float& h) {
  // The two axes across the capsule: axis 1 gives 2 and 0.
  const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
  r = std::abs(radius) * std::max(s[a1], s[a2]);
  // A length below two radii is raised to 2r, which makes a sphere.
  h = std::max(std::abs(height) * s[axis], 2 * r);
}
}  // namespace

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Kept in 0..2 because it indexes the scale and half-extent vectors.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const {
  const Transform& t = GetTransform();
  rotation = t.Rotation();
  center = t.Position() + rotation * (Center() * t.LossyScale());
  float r, h;
  Scaled(radius_, height_, direction_, glm::abs(t.LossyScale()), r, h);
  halfExtents = Vec3(r);
  halfExtents[direction_] = h * 0.5f;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
  float r, h;
  Scaled(radius_, height_, direction_, scale, r, h);
  r = std::max(r, 1e-3f);
  // Bullet's capsule takes the length without the caps: radius 0.5 and height 2 leave 1.
  const float cylinder = std::max(h - 2 * r, 0.0f);
  switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
  }
}

}  // namespace engine
