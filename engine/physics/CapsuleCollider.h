#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `Center` along a local axis (`Direction` 0 = x, 1 = y,
// 2 = z); `Height` is the whole length including both caps.
class CapsuleCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }
  void SetHeight(float h);
  int Direction() const { return direction_; }
  void SetDirection(int axis);
  void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const override;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
