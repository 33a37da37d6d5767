/*
 * Passes a collider's changes on to the physics world it is registered in. While it is in none,
 * changes are only stored, and a dirty shape is remade when it next joins.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
uint64_t NextColliderOrder() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

Collider::Collider() : order_(NextColliderOrder()) {}

Collider::~Collider() {
  // Removal may park the Bullet object and set `parkedIn_`, so the release must come second.
  if (world_) world_->RemoveCollider(*this);
  if (parkedIn_) parkedIn_->Release(*this);
}

void Collider::OnEnable() { GetRuntime().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->RefreshCollider(*this);
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  if (world_) world_->RefreshCollider(*this);
}

void Collider::WorldBounds(Vec3& min, Vec3& max) const {
  Vec3 c, h;
  Quat q;
  WorldBox(c, q, h);
  const Mat4 r = glm::toMat4(q);
  Vec3 e(0);
  // Sums each rotated axis's reach: half extents (2, 1, 1) turned 90 degrees about y give (1, 1,
  // 2).
  for (int axis = 0; axis < 3; ++axis)
    for (int k = 0; k < 3; ++k) e[k] += std::abs(r[axis][k]) * h[axis];
  min = c - e;
  max = c + e;
}

}  // namespace engine
