/*
 * Keeps a body's settings and passes them on to its Bullet body. Setters for settings store the
 * value even outside a world, while velocities and forces are dropped there. Position and Rotation
 * answer with a pending move first, then with the transform when there is no world, else with the
 * Bullet pose. The Bullet body can outlive membership in a world, so some methods test body_ and
 * others world_.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (world_) world_->RemoveBody(*this);
  // Leaving the world can park the body, so parkedIn_ is tested after RemoveBody. In the other
  // order a world could keep a parked entry for a destroyed object.
  if (parkedIn_) parkedIn_->Release(*this);
}

void RigidBody::OnEnable() { GetRuntime().GetSystem<PhysicsWorld>().AddBody(*this); }

void RigidBody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::SetMass(float m) {
  // Bullet takes mass 0 to mean a static body, so zero and negative values become 0.001.
  mass_ = m > 0 ? m : 1e-3f;
  if (world_) world_->RebuildBody(*this);
}

Vec3 RigidBody::Velocity() const { return world_ ? FromBt(body_->getLinearVelocity()) : Vec3(0); }

void RigidBody::SetVelocity(const Vec3& v) {
  if (world_ && !kinematic_) body_->setLinearVelocity(ToBt(v));
}

Vec3 RigidBody::AngularVelocity() const { return world_ ? FromBt(body_->getAngularVelocity()) : Vec3(0); }

void RigidBody::SetAngularVelocity(const Vec3& w) {
  // The factor is 0 on frozen axes, which keeps a new spin from getting round the constraints.
  if (world_ && !kinematic_) body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
}

void RigidBody::SetKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  if (world_) {
    // The body changes mode at rest: one moving at 5 units per second that turns kinematic and
    // back does not resume that speed.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (world_) world_->RefreshBodyFlags(*this);
}

void RigidBody::SetUseGravity(bool g) {
  useGravity_ = g;
  if (body_) ApplySettings();
}

void RigidBody::SetDetectCollisions(bool d) {
  if (d == detectCollisions_) return;
  detectCollisions_ = d;
  if (!world_) return;
  world_->CleanPairs(body_.get());
  // Trigger volumes have Bullet objects of their own, so cleaning the body's pairs does not cover
  // them.
  for (Collider* c : triggers_) world_->CleanPairs(c->object_.get());
}

void RigidBody::SetConstraints(int flags) {
  constraints_ = flags;
  if (body_) ApplySettings();
}

void RigidBody::SetDrag(float d) {
  // ApplySettings turns drag into damping as drag / (1 + drag): 1 gives 0.5 and 3 gives 0.75, with
  // a cap of 0.99 for very large values.
  drag_ = d < 0 ? 0 : d;
  if (body_) ApplySettings();
}

void RigidBody::ApplySettings() {
  using namespace BodyConstraints;
  const int c = constraints_;
  body_->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
  const btVector3 angular(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1);
  body_->setAngularFactor(angular);
  // The new factor does not stop spin the body already has, so it is removed from the frozen axes
  // here.
  body_->setAngularVelocity(body_->getAngularVelocity() * angular);
  // Linear drag as a share of the speed lost per second.
  body_->setDamping(std::min(drag_ / (1.0f + drag_), 0.99f), 0.05f);
  int flags = body_->getFlags();
  if (useGravity_) {
    flags &= ~BT_DISABLE_WORLD_GRAVITY;
    body_->setFlags(flags);
    if (world_) body_->setGravity(world_->World().getGravity());
  } else {
    // Bullet gives the world's gravity to a dynamic body that joins unless this flag is set, so
    // the zero vector alone would not last.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
}

void RigidBody::ObjectPose(Vec3& p, Quat& q) const {
  const btTransform& t = body_->getWorldTransform();
  const Quat bodyRot = FromBt(t.getRotation());
  // Undoes SetObjectPose, where body rotation = q * offsetRot_ and origin = p + q * offsetPos_.
  // The rotation comes first because the offset is turned by it. Unrotated, with offset (0, 1, 0),
  // a body at (5, 1, 0) gives an object at (5, 0, 0).
  q = glm::normalize(bodyRot * glm::inverse(offsetRot_));
  p = FromBt(t.getOrigin()) - q * offsetPos_;
}

void RigidBody::SetObjectPose(const Vec3& p, const Quat& q, bool teleport) {
  const Quat n = glm::normalize(q);
  const btTransform t = bullet::Pose(p + n * offsetPos_, n * offsetRot_);
  body_->setWorldTransform(t);
  // Moving the interpolation pose too leaves no gap between old and new place for Bullet to read
  // as motion.
  if (teleport) body_->setInterpolationWorldTransform(t);
}

Vec3 RigidBody::Position() const {
  if (hasMovePosition_) return movePosition_;
  if (!world_) return GetTransform().Position();
  Vec3 p;
  Quat q;
  ObjectPose(p, q);
  return p;
}

Quat RigidBody::Rotation() const {
  if (hasMoveRotation_) return moveRotation_;
  if (!world_) return GetTransform().Rotation();
  Vec3 p;
  Quat q;
  ObjectPose(p, q);
  return q;
}

void RigidBody::MovePosition(const Vec3& p) {
  movePosition_ = p;
  hasMovePosition_ = true;
}

void RigidBody::MoveRotation(const Quat& q) {
  moveRotation_ = glm::normalize(q);
  hasMoveRotation_ = true;
}

void RigidBody::AddForce(const Vec3& f, ForceMode mode) {
  if (!world_ || kinematic_) return;
  // Masked here because setLinearVelocity, used by VelocityChange, does not apply the linear
  // factor itself.
  const btVector3 v = ToBt(f) * body_->getLinearFactor();
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    // Multiplying by mass cancels Bullet's division: 3 on a mass of 4 applies force 12, which
    // accelerates the body by 3.
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + v); break;
  }
}

}  // namespace engine
