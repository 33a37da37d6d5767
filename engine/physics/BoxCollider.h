#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `Size` (before the object's scale) around `Center`.
class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& s);
  void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
