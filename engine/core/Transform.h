#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

// Position, rotation and scale of an object relative to its parent, and the
// parent-child hierarchy with its child order. Every object has exactly one.
// The world pose (matrix, position, rotation, scale) is kept and worked out
// again only after this transform or one above it changed; reading it
// allocates nothing. A change stamps this transform and everything below it.
class Transform {
 public:
  explicit Transform(Object& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GameObject() const { return *owner_; }

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const { return math::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(math::Euler(deg)); }

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3(0, 1, 0));
  void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

  Mat4 LocalMatrix() const;
  // Parent's world matrix times LocalMatrix(), up to the root.
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  // The local point that TransformPoint takes to `p`. Along an axis whose
  // world scale is zero the local coordinate is 0.
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

  Transform* Parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept. A null parent
  // makes the object a root of its scene. Refuses to make a cycle.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  Transform* Child(size_t i) const { return children_[i]; }
  const std::vector<Transform*>& Children() const { return children_; }
  // Makes room for `count` children, so adding children up to that many
  // allocates nothing; the room at least doubles when it grows.
  void ReserveChildren(size_t count) {
    if (children_.capacity() < count) children_.reserve(std::max(count, 2 * children_.capacity()));
  }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;
  Transform* Find(std::string_view childName) const;
  Transform* Root();

  // A stamp of the world pose: it grows with every change of this transform
  // or of one above it (re-parenting included), so a value cached with it is
  // up to date exactly while the stamp is the same. Stamps of all transforms
  // come from one counter and are never reused.
  uint64_t Version() const { return stamp_; }
  // The stamp of the latest change to any transform: while it is the same,
  // no world pose anywhere has changed.
  static uint64_t LastChange();

 private:
  friend class Object;
  friend class Runtime;
  // The world pose as of `stamp`.
  struct World {
    Mat4 matrix{1.0f};
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    uint64_t stamp = 0;
    // matrix is exactly translate(position) * rotate(rotation) * scale(scale):
    // no ancestor both scales unevenly and has a child turned under it.
    bool plain = true;
  };
  // Gives this transform and everything below it a new stamp.
  void Touch();
  const World& CurrentWorld() const;

  Object* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_;
  mutable World world_;
  mutable Mat4 inverse_{1.0f};  // of world_.matrix, for poses that are not plain
  mutable uint64_t inverseStamp_ = 0;
};

}  // namespace engine
