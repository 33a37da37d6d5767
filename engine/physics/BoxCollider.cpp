/*
 * Turns the size, centre and object scale into a world-space box and a Bullet shape; a new size
 * goes through ShapeChanged, so a registered collider is rebuilt.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

void BoxCollider::WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const {
  const Transform& t = GetTransform();
  rotation = t.Rotation();
  center = t.Position() + rotation * (Center() * t.LossyScale());
  halfExtents = glm::abs(size_ * t.LossyScale()) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
  // Bullet keeps a margin inside the box; a degenerate box stays a thin one.
  const Vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vec3(1e-3f));
  auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
  // Half the thinnest half extent, capped at 0.04: a half extent of 0.02 gives a margin of 0.01.
  box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return box;
}

}  // namespace engine
