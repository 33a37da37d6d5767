#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class BodyInterpolation { None, Interpolate };

// Rotation and position locks (bit flags).
namespace BodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
}  // namespace BodyConstraints

// A moving body. The physics step moves it and writes its pose to the
// object's transform; setting the transform from outside places the body
// there before the next step (a teleport). The solid colliders on its object
// and below (down to another body) make up its shape.
//
// A kinematic body is moved only by MovePosition/MoveRotation and by its
// transform; it pushes dynamic bodies but is not pushed. With interpolation
// on, the transform shows the pose between the last two steps that matches
// the frame's time, while Position()/Rotation() give the body's own pose.
// With DetectCollisions off the body's colliders touch nothing, raise no
// trigger calls and are not found by queries.
//
// The shape follows its colliders: a collider moved, resized or scaled on
// the body rebuilds it before the next step or query.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float m);
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 AngularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool k);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool DetectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool d);
  int Constraints() const { return constraints_; }
  void SetConstraints(int flags);
  BodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(BodyInterpolation i) { interpolation_ = i; }
  float Drag() const { return drag_; }
  void SetDrag(float d);

  // The body's pose as of the last physics step (or the pending move).
  Vec3 Position() const;
  Quat Rotation() const;
  // Carried out by the next physics step: a kinematic body sweeps there and
  // pushes what is in the way; a dynamic body is placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);
  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  void ApplySettings();
  Collider* ColliderAt(int child) const {
    if (direct_) return solids_.empty() ? nullptr : solids_[0];
    return child >= 0 && child < int(solids_.size()) ? solids_[child] : nullptr;
  }
  // The object's pose from Bullet's body pose, and back (they differ by the
  // offset of a lone collider used as the body's shape).
  void ObjectPose(Vec3& p, Quat& q) const;
  void SetObjectPose(const Vec3& p, const Quat& q, bool teleport);

  float mass_ = 1;
  float drag_ = 0;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool detectCollisions_ = true;
  int constraints_ = 0;
  BodyInterpolation interpolation_ = BodyInterpolation::None;

  PhysicsWorld* world_ = nullptr;
  // Out of the world, the Bullet body stays parked in Bullet's world of
  // `parkedIn_`, so joining again makes nothing new.
  PhysicsWorld* parkedIn_ = nullptr;
  int slot_ = -1;        // in the world's bodies
  int parkedSlot_ = -1;  // in the world's parked bodies
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> solids_;    // compound children in order
  // One solid collider is the body's shape itself, placed at this offset
  // from the object; otherwise the compound is (offset none).
  bool direct_ = false;
  Vec3 offsetPos_{0, 0, 0};
  Quat offsetRot_{1, 0, 0, 0};
  std::vector<Collider*> triggers_;  // trigger volumes that follow the body
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_{0, 0, 0};
  Quat moveRotation_{1, 0, 0, 0};
  // Poses of the last two steps, for interpolation.
  Vec3 prevPos_{0, 0, 0}, currPos_{0, 0, 0};
  Quat prevRot_{1, 0, 0, 0}, currRot_{1, 0, 0, 0};
  // What the world last wrote to the transform, to tell outside moves.
  Vec3 writtenPos_{0, 0, 0};
  Quat writtenRot_{1, 0, 0, 0};
  uint64_t writtenVersion_ = 0;
};

}  // namespace engine
