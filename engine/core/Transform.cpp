/*
 * Works out world poses lazily from stored local ones. Setters for local or world values end up
 * writing local fields and calling Touch, which stamps the subtree; CurrentWorld rebuilds a pose,
 * parent first, when its stamp is out of date. World setters first convert their input into the
 * parent's space. Re-parenting and the order of roots are handed to the owning Object, while the
 * order under a parent is changed here.
 */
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
  // NaN fails the first test and infinity the second, so both end as no rotation.
  return len > 1e-6f && std::isfinite(len) ? q / len : Quat(1, 0, 0, 0);
}

// The source of every stamp; 0 is never handed out.
uint64_t g_lastStamp = 0;

bool Uniform(const Vec3& s) { return s.x == s.y && s.y == s.z; }
}  // namespace

Transform::Transform(Object& owner) : owner_(&owner), stamp_(++g_lastStamp) {}

uint64_t Transform::LastChange() { return g_lastStamp; }

// Must follow every write to a local field, or CurrentWorld keeps returning the old pose. The
// subtree shares one stamp, and the cost grows with its size.
void Transform::Touch() {
  const uint64_t stamp = ++g_lastStamp;
  struct Walk {
    static void Set(Transform& t, uint64_t s) {
      t.stamp_ = s;
      for (Transform* c : t.children_) Set(*c, s);
    }
  };
  Walk::Set(*this, stamp);
}

const Transform::World& Transform::CurrentWorld() const {
  // Comparing its own stamp is enough, because a change higher up has already stamped this
  // transform too.
  if (world_.stamp == stamp_) return world_;
  World& w = world_;
  if (!parent_) {
    w.matrix = LocalMatrix();
    w.position = localPosition_;
    w.rotation = localRotation_;
    w.scale = localScale_;
    w.plain = true;
  } else {
    const World& p = parent_->CurrentWorld();
    w.matrix = p.matrix * LocalMatrix();
    w.position = Vec3(w.matrix[3]);
    w.rotation = p.rotation * localRotation_;
    w.scale = p.scale * localScale_;
    // Uneven scale over a turned child skews it: scale (2, 1, 1) above a 45-degree turn about z
    // has no translate-rotate-scale form. A uniform scale commutes with the turn, and without a
    // turn the scales just multiply per axis.
    w.plain = p.plain && (Uniform(p.scale) || localRotation_ == Quat(1, 0, 0, 0));
  }
  w.stamp = stamp_;
  return w;
}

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

const Mat4& Transform::LocalToWorld() const { return CurrentWorld().matrix; }

Mat4 Transform::WorldToLocal() const {
  const World& w = CurrentWorld();
  // Stamps start at 1 and inverseStamp_ at 0, so the first call computes the inverse.
  if (inverseStamp_ != w.stamp) {
    inverse_ = glm::inverse(w.matrix);
    inverseStamp_ = w.stamp;
  }
  return inverse_;
}

Vec3 Transform::Position() const { return CurrentWorld().position; }
Quat Transform::Rotation() const { return CurrentWorld().rotation; }
Vec3 Transform::LossyScale() const { return CurrentWorld().scale; }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's turn is taken off on the left: 90
  // degrees under a parent at 30 about the same axis gives 60.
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
  // A target at this position gives no direction, so the rotation is left alone.
  if (glm::length(d) > 1e-6f) SetRotation(math::LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(CurrentWorld().matrix * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  const World& w = CurrentWorld();
  if (!w.plain) return Vec3(WorldToLocal() * Vec4(p, 1.0f));
  // Undoes the pose in reverse order: position, rotation, then scale. With position (1, 0, 0), no
  // turn and scale 2, the point (5, 0, 0) becomes (2, 0, 0).
  const Vec3 turned = glm::conjugate(w.rotation) * (p - w.position);
  auto unscale = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {unscale(turned.x, w.scale.x), unscale(turned.y, w.scale.y), unscale(turned.z, w.scale.z)};
}

// A transform counts as a child of itself, which lets SetParent refuse itself as parent with the
// same test.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read before Reparent changes the parent it is computed from.
  const Vec3 wp = Position();
  const Quat wr = Rotation();
  const Vec3 ws = LossyScale();
  // Stamped before the move, so that whatever reads this pose while the
  // object re-parents (enable and disable calls) works it out anew under the
  // new parent.
  Touch();
  owner_->Reparent(parent ? &parent->GameObject() : nullptr);
  if (worldPositionStays) {
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1);
    // World scale 2 under a parent of scale 4 gives local 0.5; on an axis where the parent's scale
    // is 0, the world value is used as it is. No Touch here, since the call below stamps the
    // change.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    SetPositionAndRotation(wp, wr);
  }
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
  // The range is that of the list without this transform, so the index is its final place: among
  // three siblings, 9 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

// The huge index relies on the clamp in SetSiblingIndex when there is a parent.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Looks at direct children only and returns the first match in sibling order.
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

}  // namespace engine
