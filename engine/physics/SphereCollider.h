#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `Radius` around `Center`, scaled by the largest axis scale.
class SphereCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
