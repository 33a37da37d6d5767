#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// A rotation of (near) zero length, as damaged data may hold, has no
// direction: it is taken as no rotation rather than spreading NaNs. One that
// is already unit within float rounding is kept bit for bit, so setting a
// rotation read back from a transform changes nothing.
Quat UnitOrIdentity(const Quat& q) {
  if (std::fabs(glm::dot(q, q) - 1.0f) <= 1e-6f) return q;
  const float len = glm::length(q);
  return len > 1e-6f && std::isfinite(len) ? q / len : Quat(1, 0, 0, 0);
}
}  // namespace

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = UnitOrIdentity(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = UnitOrIdentity(q);
  Touch();
}

Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  m = glm::scale(m, localScale_);
  return m;
}

Mat4 Transform::LocalToWorld() const {
  Mat4 m = LocalMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  Vec3 p = localPosition_;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_)
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->Rotation()) * q);
  else
    SetLocalPositionAndRotation(p, q);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
  const Vec3 d = worldTarget - Position();
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  const Vec3 wp = Position();
  const Quat wr = Rotation();
  const Vec3 ws = LossyScale();
  owner_->Reparent(parent ? &parent->GameObject() : nullptr);
  if (worldPositionStays) {
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    SetPositionAndRotation(wp, wr);
  }
  Touch();
}

int Transform::SiblingIndex() const {
  if (!parent_) return owner_->RootIndex();
  const auto& list = parent_->children_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->SetRootIndex(index);
    return;
  }
  auto& v = parent_->children_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it == v.end()) return;
  v.erase(it);
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->GameObject().Name() == childName) return c;
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

uint32_t Transform::Version() const {
  uint32_t v = 0;
  for (const Transform* t = this; t; t = t->parent_) v += t->localVersion_ * 2654435761u + 1;
  return v;
}

}  // namespace engine
