#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Base of the collision volumes. A collider belongs to the nearest enabled
// RigidBody on its object or above it; without one it is static and follows
// its transform. A trigger collider does not block: it reports
// OnTriggerEnter/OnTriggerExit to the components of both objects (and of the
// bodies they belong to) with the other collider. A collider takes part in
// the world while it is enabled on an active object.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Centre of the volume in the object's local space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& c);
  // The body this collider belongs to while it is in the world, else null.
  RigidBody* AttachedBody() const { return body_; }

  // World-space bounds of the volume (from its transform, size and centre).
  void WorldBounds(Vec3& min, Vec3& max) const;
  // World-space box that encloses the volume: centre, rotation, half extents.
  virtual void WorldBox(Vec3& center, Quat& rotation, Vec3& halfExtents) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A new Bullet shape for the volume at the given absolute scale.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
  // Call after a change of the volume's size.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  Vec3 center_{0, 0, 0};
  bool isTrigger_ = false;
  // Owned by the world while registered.
  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // static or trigger volume
  // Kept while out of the world (parked in Bullet's world of `parkedIn_`,
  // if any), so joining again makes nothing new.
  std::unique_ptr<btCollisionObject> spareObject_;
  PhysicsWorld* parkedIn_ = nullptr;
  int slot_ = -1;        // in the world's colliders
  int parkedSlot_ = -1;  // in the world's parked colliders
  int wokenSlot_ = -1;   // in the world's static colliders that moved this step
  bool shapeDirty_ = false;
  int childIndex_ = -1;                        // in the body's compound
  uint64_t syncedVersion_ = 0;
  Vec3 syncedScale_{1, 1, 1};
  // Rank by creation, from one counter: what orders trigger calls.
  uint64_t order_;
};

}  // namespace engine
