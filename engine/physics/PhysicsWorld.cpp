#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/ActiveWorld.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/IslandRoom.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayShapeTest.h"
#include "engine/physics/ReservedDispatcher.h"
#include "engine/physics/ReservedSolver.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// What a Bullet object's user index says it is.
constexpr int kColliderObject = 1;  // user pointer: Collider (static or trigger)
constexpr int kBodyObject = 2;      // user pointer: RigidBody (compound of solids)
// Filter::Describe, ColliderOf and ObjectMayPass recognise only the other two values, so a parked
// object gets no pairs and no query results.
constexpr int kParkedObject = 3;    // out of play, kept for the next time

// Replaces the default infinite distance: infinity times a zero direction component would make the
// ray's end NaN.
constexpr float kMaxQueryDistance = 1.0e5f;

// The world Current() found last (queries come in runs from one Runtime).
PhysicsWorld* g_lastCurrent = nullptr;

// Where parked objects wait: far below any level, out of every query's reach.
const btTransform kParking(btQuaternion(0, 0, 0, 1), btVector3(0, -1.0e6f, 0));
// The n-th place of a row of parking places far below the level, so parked
// objects lie apart and the broadphase's tree of them stays shallow.
btTransform ParkingSpot(size_t n, float row) {
  btTransform t = kParking;
  t.getOrigin() += btVector3(8.0f * static_cast<float>(n % 128), 0, 8.0f * static_cast<float>(n / 128) + row);
  return t;
}

// Lists that forget an entry in constant time: each entry keeps its slot.
template <typename T>
void Enlist(std::vector<T*>& list, T* item, int& slot) {
  // The slot is the index the item is about to take, so it is read before the push.
  slot = int(list.size());
  list.push_back(item);
}
// The last entry fills the gap, so order is not kept: taking A out of [A, B, C] leaves [C, B] with
// C's slot at 0. The item must be in the list. Its own slot is cleared last, which also holds when
// it is the last entry itself.
template <typename T, typename SlotOf>
void Delist(std::vector<T*>& list, int& slot, SlotOf slotOf) {
  T* last = list.back();
  list[size_t(slot)] = last;
  slotOf(*last) = slot;
  list.pop_back();
  slot = -1;
}

// AttachCollider sets this flag from IsTrigger(), so NearCallback can sort pairs without looking
// at colliders.
bool IsTriggerObject(const btCollisionObject* co) {
  return (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Compares squared lengths: 1e-12 stands for a distance of 1e-6.
bool Near(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-12f;
}
// q and -q are the same rotation, hence the inner abs.
bool Near(const Quat& a, const Quat& b) { return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-7f; }

// One side of a broadphase pair, as the filter sees it.
struct Side {
  // Stays false for a parked object, and Wanted then refuses the pair.
  bool valid = false;
  const RigidBody* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  bool detect = true;
  int layer = 0;
};

}  // namespace

// Bullet asks this when two bounds begin to overlap and keeps the accepted pair. A later change to
// something it reads therefore needs the pairs dropped and found again, as CleanPairs does.
struct PhysicsWorld::Filter : public btOverlapFilterCallback {
  static Side Describe(const btCollisionObject* co) {
    Side s;
    if (co->getUserIndex() == kColliderObject) {
      const auto* c = static_cast<const Collider*>(co->getUserPointer());
      s.valid = true;
      s.body = c->AttachedBody();
      s.trigger = c->IsTrigger();
      s.layer = c->GameObject().Layer();
      if (s.body) {
        // Without a body `dynamic` stays false, as for static scenery.
        s.dynamic = !s.body->IsKinematic();
        s.detect = s.body->DetectCollisions();
      }
    } else if (co->getUserIndex() == kBodyObject) {
      const auto* b = static_cast<const RigidBody*>(co->getUserPointer());
      s.valid = true;
      s.body = b;
      s.dynamic = !b->IsKinematic();
      s.detect = b->DetectCollisions();
      // The body speaks for all its solids here, even if a child collider is on another layer;
      // UpdateTriggers checks the colliders' own layers afterwards.
      s.layer = b->GameObject().Layer();
    }
    return s;
  }
  // Decides whether a pair is worth tracking. A kinematic body against a static wall is refused,
  // since neither can be pushed; the same body against a static trigger is accepted, because the
  // overlap has to be reported.
  static bool Wanted(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = Describe(a), sb = Describe(b);
    if (!sa.valid || !sb.valid) return false;
    if (!sa.body && !sb.body) return false;    // static with static
    if (sa.body && sa.body == sb.body) return false;  // parts of one body
    if (!sa.detect || !sb.detect) return false;
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;  // nothing would move
    return !Physics::GetIgnoreLayerCollision(sa.layer, sb.layer);
  }
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return Wanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                  static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<ReservedDispatcher>(config_.get());
  dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  resting_ = std::make_unique<btDbvtProxy>(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 0, 0);
  solver_ = std::make_unique<ReservedSolver>();
  world_ = std::make_unique<ActiveWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<Filter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(Physics::Gravity()));
  // Only what is awake has its bounds updated each step: parked objects and
  // static colliders that did not move cost nothing.
  world_->setForceUpdateAllAabbs(false);
  // Busy steps grow none of the library's lists: the island lists are made
  // long now, and each group of touching bodies is solved on its own rather
  // than gathered into batches (the same arithmetic, without the batch lists).
  IslandRoom::Make(*world_->getSimulationIslandManager());
  world_->getSolverInfo().m_minimumSolverBatchSize = 1;
  probeShape_ = std::make_unique<btSphereShape>(1.0f);
  probe_ = std::make_unique<btCollisionObject>();
  probe_->setCollisionShape(probeShape_.get());
  colliders_.reserve(256);
  colliderTransforms_.reserve(256);
  wokenStatics_.reserve(256);
  awake_.reserve(512);
  bodies_.reserve(64);
  bodyParts_.reserve(16);
  pairs_.reserve(128);
  current_.reserve(128);
  calls_.reserve(128);
  stepHook_ = rt_.AddPhaseHook(FramePhase::FixedStep, FramePriority::PhysicsStep,
                               [this] { Step(rt_.Clock().fixedDeltaTime); });
  frameHook_ = rt_.AddPhaseHook(FramePhase::BeforeUpdate, FramePriority::PhysicsInterpolation,
                                [this] { BeforeUpdate(); });
}

PhysicsWorld::~PhysicsWorld() {
  // Current() would otherwise compare against a destroyed world.
  if (g_lastCurrent == this) g_lastCurrent = nullptr;
  // Anything still registered or parked (a Runtime torn down without
  // disabling) leaves quietly.
  for (Collider* c : parkedColliders_) {
    // Bullet's world holds raw pointers, so an object leaves it before it is freed.
    world_->removeCollisionObject(c->spareObject_.get());
    c->spareObject_.reset();
    c->parkedIn_ = nullptr;
  }
  for (RigidBody* b : parkedBodies_) {
    world_->removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->parkedIn_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    // With a null world the collider's destructor will not call back into this one.
    c->world_ = nullptr;
    c->body_ = nullptr;
  }
  for (RigidBody* b : bodies_) {
    if (b->body_) world_->removeRigidBody(b->body_.get());
    b->body_.reset();
    b->compound_.reset();
    b->solids_.clear();
    b->triggers_.clear();
    b->world_ = nullptr;
  }
  // Shapes go last: static objects, compounds and single-solid bodies pointed at them until the
  // loops above were done.
  for (Collider* c : colliders_) c->shape_.reset();
}

PhysicsWorld& PhysicsWorld::Current() {
  Runtime& rt = Runtime::Current();
  // The cached world is good only while its Runtime is the current one.
  if (!g_lastCurrent || &g_lastCurrent->rt_ != &rt) g_lastCurrent = &rt.GetSystem<PhysicsWorld>();
  return *g_lastCurrent;
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Trigger pairs have no response: they are tested after the solve.
  if (IsTriggerObject(a) || IsTriggerObject(b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

btDiscreteDynamicsWorld& PhysicsWorld::World() { return *world_; }

void PhysicsWorld::SetGravity(const Vec3& g) { world_->setGravity(ToBt(g)); }

// ------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_ == this) return;
  Enlist(colliders_, &c, c.slot_);
  colliderTransforms_.push_back(&c.GetTransform());
  c.world_ = this;
  RigidBody* body = BodyFor(c);
  AttachCollider(c, body);
  if (body && !c.IsTrigger()) RebuildBody(*body);
}

void PhysicsWorld::AttachCollider(Collider& c, RigidBody* body) {
  const Vec3 scale = glm::abs(c.GetTransform().LossyScale());
  if (!c.shape_ || c.shapeDirty_ || !Near(scale, c.syncedScale_)) {
    const std::unique_ptr<btCollisionShape> old = std::move(c.shape_);
    c.shape_ = c.MakeShape(scale);
    // A parked object never points at a freed shape.
    if (c.spareObject_) c.spareObject_->setCollisionShape(c.shape_.get());
    c.shapeDirty_ = false;
  }
  c.syncedScale_ = scale;
  c.body_ = body;
  if (body && !c.IsTrigger()) {
    body->solids_.push_back(&c);  // the caller rebuilds the compound
    return;
  }
  if (body) body->triggers_.push_back(&c);
  // A parked object comes back as it is (its proxy and pair slots stay);
  // only a collider new to this world makes one.
  const bool parked = c.parkedIn_ == this;
  if (parked) {
    Delist(parkedColliders_, c.parkedSlot_, [](Collider& x) -> int& { return x.parkedSlot_; });
    c.parkedIn_ = nullptr;
  }
  if (c.spareObject_)
    c.object_ = std::move(c.spareObject_);
  else
    c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject* co = c.object_.get();
  co->setCollisionShape(c.shape_.get());
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  co->setCollisionFlags(flags);
  co->setUserPointer(&c);
  co->setUserIndex(kColliderObject);
  Activate(co);
  // From the parking place to its own: the broadphase looks for its pairs.
  PlaceCollider(c);
  if (!parked) world_->addCollisionObject(co, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Park(Collider& c) {
  btCollisionObject* co = c.object_.get();
  if (!co) return;
  co->setUserIndex(kParkedObject);
  DropPairs(co);
  if (c.wokenSlot_ >= 0) Delist(wokenStatics_, c.wokenSlot_, [](Collider& x) -> int& { return x.wokenSlot_; });
  co->forceActivationState(DISABLE_SIMULATION);
  const btTransform spot = ParkingSpot(parkedColliders_.size(), 0);
  co->setWorldTransform(spot);
  co->setInterpolationWorldTransform(spot);
  world_->updateSingleAabb(co);
  HoldAtRest(co);
  c.spareObject_ = std::move(c.object_);
  c.parkedIn_ = this;
  Enlist(parkedColliders_, &c, c.parkedSlot_);
}

// Takes the parked object out of Bullet's world so that the collider can free it; a collider
// parked elsewhere or not at all is left alone.
void PhysicsWorld::Release(Collider& c) {
  if (c.parkedIn_ != this) return;
  Delist(parkedColliders_, c.parkedSlot_, [](Collider& x) -> int& { return x.parkedSlot_; });
  world_->removeCollisionObject(c.spareObject_.get());
  c.parkedIn_ = nullptr;
}

// Removing a pair also frees its contacts, so UpdateTriggers finds no stale touch. An object not
// yet added has no proxy and nothing to drop.
void PhysicsWorld::DropPairs(btCollisionObject* co) {
  if (btBroadphaseProxy* proxy = co->getBroadphaseHandle())
    world_->getPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
}

// Undoes AttachCollider. The collider stays registered, and its entries in pairs_ stay too, so
// moving to another body raises no exit by itself.
void PhysicsWorld::DetachCollider(Collider& c) {
  RigidBody* body = c.body_;
  Park(c);
  c.body_ = nullptr;
  if (body) {
    auto it = std::find(body->solids_.begin(), body->solids_.end(), &c);
    // Found among the solids: the body is rebuilt at once, so Bullet lets go of a shape the
    // collider may soon replace.
    if (it != body->solids_.end()) {
      body->solids_.erase(it);
      c.childIndex_ = -1;
      RebuildBody(*body);
    } else {
      body->triggers_.erase(std::remove(body->triggers_.begin(), body->triggers_.end(), &c), body->triggers_.end());
    }
  }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  DetachCollider(c);
  colliderTransforms_[size_t(c.slot_)] = colliderTransforms_.back();
  colliderTransforms_.pop_back();
  Delist(colliders_, c.slot_, [](Collider& x) -> int& { return x.slot_; });
  c.world_ = nullptr;

  // The collider's pairs end now: calls not yet made for it are dropped (an
  // enter that was never made needs no exit), and every pair it had raises
  // its exit.
  if (int(removal_.size()) <= removalDepth_) {
    removal_.push_back(std::make_unique<RemovalScratch>());
    removal_.back()->unentered.reserve(16);
    removal_.back()->others.reserve(16);
  }
  RemovalScratch& scratch = *removal_[size_t(removalDepth_)];
  std::vector<Pair>& unentered = scratch.unentered;
  std::vector<Ref<Collider>>& others = scratch.others;  // the other side of each exit
  unentered.clear();
  others.clear();
  for (size_t k = callCursor_; k < calls_.size(); ++k) {
    PendingCall& call = calls_[k];
    if (call.cancelled || (call.pair.a != &c && call.pair.b != &c)) continue;
    call.cancelled = true;
    if (call.enter)
      unentered.push_back(call.pair);
    else
      others.emplace_back(call.pair.a == &c ? call.pair.b : call.pair.a);
  }
  for (size_t k = 0; k < pairs_.size();) {
    const Pair p = pairs_[k];
    if (p.a != &c && p.b != &c) {
      ++k;
      continue;
    }
    pairs_.erase(pairs_.begin() + long(k));
    if (std::find(unentered.begin(), unentered.end(), p) == unentered.end()) others.emplace_back(p.a == &c ? p.b : p.a);
  }
  Ref<Collider> self(&c);
  ++removalDepth_;
  for (const Ref<Collider>& other : others) {
    // A callback may have destroyed either side meanwhile.
    if (!self || !other) continue;
    Dispatch(c, *other.Get(), false);
  }
  --removalDepth_;
  others.clear();  // lets go of the references
}

void PhysicsWorld::AddBody(RigidBody& b) {
  if (b.world_ == this) return;
  b.world_ = this;
  Enlist(bodies_, &b, b.slot_);
  const Transform& t = b.GetTransform();
  const Vec3 p = t.Position();
  const Quat q = t.Rotation();
  b.direct_ = false;
  b.offsetPos_ = Vec3(0);
  b.offsetRot_ = math::Identity();
  if (!b.body_) {
    b.compound_ = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.compound_.get());
    info.m_startWorldTransform = bullet::Pose(p, q);
    info.m_friction = 0.5f;
    info.m_restitution = 0;
    b.body_ = std::make_unique<btRigidBody>(info);
  } else {
    // Back from the pool: the same Bullet body, at rest where the object is.
    if (b.parkedIn_ == this) {
      Delist(parkedBodies_, b.parkedSlot_, [](RigidBody& x) -> int& { return x.parkedSlot_; });
      b.parkedIn_ = nullptr;
    }
    b.body_->setCollisionShape(b.compound_.get());
    b.SetObjectPose(p, q, true);
    b.body_->setLinearVelocity(btVector3(0, 0, 0));
    b.body_->setAngularVelocity(btVector3(0, 0, 0));
    b.body_->clearForces();
  }
  b.hasMovePosition_ = b.hasMoveRotation_ = false;
  b.body_->setUserPointer(&b);
  b.body_->setUserIndex(kBodyObject);
  Activate(b.body_.get());
  b.prevPos_ = b.currPos_ = b.writtenPos_ = p;
  b.prevRot_ = b.currRot_ = b.writtenRot_ = q;
  b.writtenVersion_ = t.Version();

  Adopt(b, b.GameObject());
  RebuildBody(b);
}

void PhysicsWorld::Adopt(RigidBody& b, Object& o) {
  // The colliders whose nearest body this is: on its object and below, down
  // to the next object with a body of its own.
  if (&o != &b.GameObject() && o.GetComponent<RigidBody>()) return;
  for (size_t i = 0; i < o.Components().size(); ++i) {
    auto* c = ComponentCast<Collider>(o.Components()[i].get());
    if (!c || c->world_ != this || c->body_ == &b) continue;
    DetachCollider(*c);
    AttachCollider(*c, &b);
  }
  for (Transform* child : o.GetTransform().Children()) Adopt(b, child->GameObject());
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
  if (b.world_ != this) return;
  std::vector<Collider*>& parts = bodyParts_;
  parts.assign(b.solids_.begin(), b.solids_.end());
  parts.insert(parts.end(), b.triggers_.begin(), b.triggers_.end());
  b.solids_.clear();
  b.triggers_.clear();
  Delist(bodies_, b.slot_, [](RigidBody& x) -> int& { return x.slot_; });
  b.world_ = nullptr;
  for (Collider* c : parts) {
    // Detached quietly: the pairs stay keyed by collider and the next step
    // tells what still touches.
    Park(*c);
    c->body_ = nullptr;
    c->childIndex_ = -1;
  }
  // The Bullet body stays in Bullet's world for the next time, parked: at
  // rest, out of the simulation, touching nothing. Its compound lets go of
  // the colliders' shapes.
  btRigidBody* body = b.body_.get();
  body->setUserIndex(kParkedObject);
  DropPairs(body);
  while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(b.compound_->getNumChildShapes() - 1);
  body->setCollisionShape(b.compound_.get());
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  body->forceActivationState(DISABLE_SIMULATION);
  const btTransform spot = ParkingSpot(parkedBodies_.size(), -1.0e4f);
  body->setWorldTransform(spot);
  body->setInterpolationWorldTransform(spot);
  if (body->isInWorld()) {
    world_->updateSingleAabb(body);
    HoldAtRest(body);
    b.parkedIn_ = this;
    Enlist(parkedBodies_, &b, b.parkedSlot_);
  }
  for (Collider* c : parts) {
    RigidBody* next = BodyFor(*c, &b);
    AttachCollider(*c, next);
    if (next && !c->IsTrigger()) RebuildBody(*next);
  }
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
  if (b.world_ != this || !b.body_) return;
  btRigidBody* body = b.body_.get();
  // Rebuilt in place: a body stays in Bullet's world once it is there.
  const bool inWorld = body->isInWorld();
  // Where the object is now, kept across the change of shape.
  Vec3 objPos;
  Quat objRot;
  b.ObjectPose(objPos, objRot);
  btCompoundShape* compound = b.compound_.get();
  while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  const Transform& bt = b.GetTransform();
  const Quat bodyRot = bt.Rotation();
  const Vec3 bodyPos = bt.Position();
  const Quat inv = glm::inverse(bodyRot);
  b.direct_ = b.solids_.size() == 1;
  b.offsetPos_ = Vec3(0);
  b.offsetRot_ = math::Identity();
  for (size_t i = 0; i < b.solids_.size(); ++i) {
    Collider* c = b.solids_[i];
    c->childIndex_ = int(i);
    const Transform& ct = c->GetTransform();
    const Vec3 scale = glm::abs(ct.LossyScale());
    const Quat rot = ct.Rotation();
    const Vec3 centre = ct.Position() + rot * (c->center_ * ct.LossyScale());
    const Vec3 localPos = inv * (centre - bodyPos);
    const Quat localRot = glm::normalize(inv * rot);
    if (b.direct_) {
      b.offsetPos_ = localPos;
      b.offsetRot_ = localRot;
    } else {
      compound->addChildShape(bullet::Pose(localPos, localRot), c->shape_.get());
    }
    c->syncedScale_ = scale;
    c->syncedVersion_ = ct.Version();
  }
  compound->recalculateLocalAabb();
  btCollisionShape* shape = b.direct_ ? b.solids_[0]->shape_.get() : static_cast<btCollisionShape*>(compound);
  body->setCollisionShape(shape);
  b.SetObjectPose(objPos, objRot, true);

  int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    const float mass = b.mass_ > 0 ? b.mass_ : 1e-3f;
    if (b.direct_ || compound->getNumChildShapes() > 0)
      shape->calculateLocalInertia(mass, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
    body->setMassProps(mass, inertia);
  }
  body->setCollisionFlags(flags);
  body->updateInertiaTensor();
  b.ApplySettings();
  if (!inWorld) {
    world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  } else {
    // Contacts made for the old shape go; the new bounds find new pairs.
    world_->getPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), dispatcher_.get());
    world_->updateSingleAabb(body);
  }
  // Adding applies the world's gravity; a body without gravity keeps none.
  if (!b.useGravity_) body->setGravity(btVector3(0, 0, 0));
  Activate(body);
}

// Takes a parked body out of Bullet's world, so that the RigidBody holding it may free it.
void PhysicsWorld::Release(RigidBody& b) {
  if (b.parkedIn_ != this) return;
  Delist(parkedBodies_, b.parkedSlot_, [](RigidBody& x) -> int& { return x.parkedSlot_; });
  world_->removeRigidBody(b.body_.get());
  b.parkedIn_ = nullptr;
}

// The kinematic state changes mass and inertia as well as flags, so a full rebuild is used.
void PhysicsWorld::RefreshBodyFlags(RigidBody& b) { RebuildBody(b); }

// Takes the collider out and joins it again without touching pairs_, so a touch that continues
// raises neither an exit nor a second enter.
void PhysicsWorld::RefreshCollider(Collider& c) {
  if (c.world_ != this) return;
  RigidBody* body = c.body_;
  Park(c);
  if (body) {
    // The index tells what the collider was; IsTrigger() may already hold the new value, since
    // SetTrigger changes it before calling. A solid just turned trigger thus still leaves solids_.
    if (c.childIndex_ >= 0) {
      body->solids_.erase(std::remove(body->solids_.begin(), body->solids_.end(), &c), body->solids_.end());
      c.childIndex_ = -1;
      RebuildBody(*body);  // drops the old shape from the compound
    } else {
      body->triggers_.erase(std::remove(body->triggers_.begin(), body->triggers_.end(), &c), body->triggers_.end());
    }
  }
  // Trigger flag, size or body changed: join again as what it now is (with
  // a new shape if the size or scale changed).
  RigidBody* nearest = BodyFor(c);
  AttachCollider(c, nearest);
  if (nearest && !c.IsTrigger()) RebuildBody(*nearest);
}

// Walks from the collider's object up through its parents. `skip` passes over a body that is
// leaving, so the search goes on above it.
RigidBody* PhysicsWorld::BodyFor(Collider& c, const RigidBody* skip) const {
  for (Object* o = &c.GameObject(); o; o = o->Parent())
    if (auto* r = o->GetComponent<RigidBody>(); r && r != skip) return r->world_ == this ? r : nullptr;
  return nullptr;
}

void PhysicsWorld::CleanPairs(btCollisionObject* co) {
  // Its pairs are found again under the current filter: dropped, then its
  // bounds go away and come back, so that the broadphase looks anew.
  btBroadphaseProxy* proxy = co ? co->getBroadphaseHandle() : nullptr;
  if (!proxy) return;
  DropPairs(co);
  const btVector3& away = kParking.getOrigin();
  broadphase_->setAabb(proxy, away, away, dispatcher_.get());
  world_->updateSingleAabb(co);
  HoldAtRest(co);
}

void PhysicsWorld::RefilterAll() {
  for (RigidBody* b : bodies_) CleanPairs(b->body_.get());
  for (Collider* c : colliders_) CleanPairs(c->object_.get());
}

// ------------------------------------------------------------------ poses

void PhysicsWorld::PlaceCollider(Collider& c) {
  btCollisionObject* co = c.object_.get();
  if (!co) return;
  const Transform& t = c.GetTransform();
  const Quat rot = t.Rotation();
  const Vec3 centre = t.Position() + rot * (c.center_ * t.LossyScale());
  co->setWorldTransform(bullet::Pose(centre, rot));
  co->setInterpolationWorldTransform(co->getWorldTransform());
  c.syncedVersion_ = t.Version();
  if (co->getBroadphaseHandle()) world_->updateSingleAabb(co);
  if (!c.body_ && co->isStaticObject() && c.wokenSlot_ < 0) {
    Activate(co);
    Enlist(wokenStatics_, &c, c.wokenSlot_);
  }
}

void PhysicsWorld::WriteBodyPose(RigidBody& b, const Vec3& p, const Quat& q) {
  Transform& t = b.GetTransform();
  // A body at rest is not written again, so its version and the global change count stay still and
  // SyncTransforms can return early.
  if (!Near(p, b.writtenPos_) || !Near(q, b.writtenRot_) || t.Version() != b.writtenVersion_)
    t.SetPositionAndRotation(p, q);
  b.writtenPos_ = p;
  b.writtenRot_ = q;
  // Taken after the write, so a differing version later means that someone else moved the object.
  b.writtenVersion_ = t.Version();
  // The body's parts moved with it, not relative to it.
  for (Collider* c : b.solids_) c->syncedVersion_ = c->GetTransform().Version();
}

void PhysicsWorld::SyncTransforms() {
  // Nothing moved anywhere since the last time: nothing to do.
  const uint64_t change = Transform::LastChange();
  if (change == syncedChange_) return;
  const uint64_t since = syncedChange_;
  syncedChange_ = change;
  for (RigidBody* b : bodies_) {
    const Transform& t = b->GetTransform();
    if (t.Version() == b->writtenVersion_) continue;
    Vec3 bp;
    Quat bq;
    b->ObjectPose(bp, bq);
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    bool moved = false;
    if (!Near(p, b->writtenPos_)) {
      bp = p;
      b->prevPos_ = b->currPos_ = p;
      moved = true;
    }
    if (!Near(q, b->writtenRot_)) {
      bq = q;
      b->prevRot_ = b->currRot_ = q;
      moved = true;
    }
    b->writtenPos_ = p;
    b->writtenRot_ = q;
    b->writtenVersion_ = t.Version();
    if (moved) {
      b->SetObjectPose(bp, bq, true);
      world_->updateSingleAabb(b->body_.get());
    }
    for (Collider* c : b->solids_) c->syncedVersion_ = c->GetTransform().Version();
  }
  for (size_t i = 0; i < colliders_.size(); ++i) {
    // Every collider was up to date the last time: one whose stamp is no
    // newer has not moved since (and is not even looked at).
    if (colliderTransforms_[i]->Version() <= since) continue;
    Collider* c = colliders_[i];
    const Transform& t = c->GetTransform();
    if (t.Version() == c->syncedVersion_) continue;
    c->syncedVersion_ = t.Version();
    // Moved under another body, or scaled: join again with a new shape.
    const Vec3 s = glm::abs(t.LossyScale());
    if (!Near(s, c->syncedScale_) || BodyFor(*c) != c->body_)
      RefreshCollider(*c);
    else if (c->object_)
      PlaceCollider(*c);
    else if (c->body_)
      RebuildBody(*c->body_);  // moved relative to its body
  }
}

// ------------------------------------------------------------------ stepping

void PhysicsWorld::Step(float dt) {
  if (dt <= 0) return;
  SyncTransforms();
  for (RigidBody* b : bodies_) {
    if (b->hasMovePosition_ || b->hasMoveRotation_) {
      Vec3 p;
      Quat q;
      b->ObjectPose(p, q);
      if (b->hasMovePosition_) p = b->movePosition_;
      if (b->hasMoveRotation_) q = b->moveRotation_;
      // A kinematic body sweeps there during the step (its velocity comes
      // from the move); a dynamic one is placed there.
      b->SetObjectPose(p, q, !b->kinematic_);
    }
    b->hasMovePosition_ = b->hasMoveRotation_ = false;
    b->prevPos_ = b->currPos_;
    b->prevRot_ = b->currRot_;
  }

  world_->stepSimulation(dt, 0, dt);

  for (RigidBody* b : bodies_) {
    b->ObjectPose(b->currPos_, b->currRot_);
    WriteBodyPose(*b, b->currPos_, b->currRot_);
  }
  // Trigger volumes of bodies follow their (now moved) transforms.
  for (RigidBody* b : bodies_)
    for (Collider* c : b->triggers_) PlaceCollider(*c);
  UpdateTriggers();
  // Contacts with what moved are found; at rest again, static colliders sleep.
  for (Collider* c : wokenStatics_) {
    if (c->object_) {
      c->object_->forceActivationState(ISLAND_SLEEPING);
      HoldAtRest(c->object_.get());
    }
    c->wokenSlot_ = -1;
  }
  wokenStatics_.clear();
  // What is at rest now leaves the lists the next steps walk.
  world_->Rest();
}

void PhysicsWorld::Activate(btCollisionObject* co) {
  co->forceActivationState(DISABLE_DEACTIVATION);
  world_->Wake(co);
}

// An object at rest (a parked collider or body, a static collider asleep) is
// taken out of the broadphase's ageing: left alone for two of its passes, the
// broadphase would move it from its tree of moving things to its tree of
// resting ones, which makes every query search two trees and allocates a node
// when the object moves again. Held in a list of our own, it stays in the one
// tree and costs nothing per step; the first move (the broadphase's own
// update of its bounds) takes it back into the ageing.
void PhysicsWorld::HoldAtRest(btCollisionObject* co) {
  auto* proxy = static_cast<btDbvtProxy*>(co ? co->getBroadphaseHandle() : nullptr);
  if (!proxy || co->isActive() || proxy->stage >= btDbvtBroadphase::STAGECOUNT) return;
  if (proxy->links[0])
    proxy->links[0]->links[1] = proxy->links[1];
  else
    broadphase_->m_stageRoots[proxy->stage] = proxy->links[1];
  if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
  // After the list's head, so no member is ever first in a list of the
  // broadphase's: its own unlinking of a member touches only neighbours.
  btDbvtProxy& head = *resting_;
  proxy->links[0] = &head;
  proxy->links[1] = head.links[1];
  if (head.links[1]) head.links[1]->links[0] = proxy;
  head.links[1] = proxy;
}

// Shows interpolated bodies between their last two step results, which puts them up to one step
// behind. Only transforms are written; the Bullet bodies keep their simulated poses.
void PhysicsWorld::BeforeUpdate() {
  const TimeState& clock = rt_.Clock();
  const float fixed = clock.fixedDeltaTime;
  // The share of a step elapsed since the last one: time 1.015, fixedTime 1.0 and a step of 0.02
  // give 0.75.
  float alpha = fixed > 0 ? float((clock.time - clock.fixedTime) / fixed) : 1.0f;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (RigidBody* b : bodies_) {
    if (b->interpolation_ != BodyInterpolation::Interpolate) continue;
    if (b->GetTransform().Version() != b->writtenVersion_) continue;  // moved from outside
    const Vec3 p = glm::mix(b->prevPos_, b->currPos_, alpha);
    const Quat q = glm::slerp(b->prevRot_, b->currRot_, alpha);
    WriteBodyPose(*b, p, q);
  }
}

void PhysicsWorld::FindTriggerContacts() {
  // What is awake, in the world's order (the order in which the library
  // itself would take them).
  awake_.clear();
  for (RigidBody* b : bodies_) {
    awake_.push_back(b->body_.get());
    for (Collider* c : b->triggers_)
      if (c->object_) awake_.push_back(c->object_.get());
  }
  for (Collider* c : wokenStatics_)
    if (c->object_) awake_.push_back(c->object_.get());
  std::sort(awake_.begin(), awake_.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getWorldArrayIndex() < y->getWorldArrayIndex();
  });
  // Only what the solver moved (the dynamic bodies) has new bounds; the rest
  // is told its bounds again, which changes nothing in the broadphase's tree
  // but keeps it counted as moving, as a full update would.
  for (btCollisionObject* co : awake_) {
    btBroadphaseProxy* proxy = co->getBroadphaseHandle();
    if (!proxy || !co->isActive()) continue;
    if (btRigidBody::upcast(co) && !co->isStaticOrKinematicObject())
      world_->updateSingleAabb(co);
    else
      broadphase_->setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, dispatcher_.get());
  }
  // The broadphase's upkeep (its tree, pairs that ended) as after any update.
  world_->computeOverlappingPairs();
  // Only trigger pairs: the solid ones were tested before the solve.
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  const btDispatcherInfo& info = world_->getDispatchInfo();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    if (IsTriggerObject(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) ||
        IsTriggerObject(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)))
      btCollisionDispatcher::defaultNearCallback(pair, *dispatcher_, info);
  }
}

void PhysicsWorld::UpdateTriggers() {
  FindTriggerContacts();

  current_.clear();
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > 0) continue;
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (Physics::GetIgnoreLayerCollision(c0->GameObject().Layer(), c1->GameObject().Layer())) continue;
      current_.push_back(c0->order_ < c1->order_ ? Pair{c0, c1, c0->order_, c1->order_}
                                                 : Pair{c1, c0, c1->order_, c0->order_});
    }
  }
  std::sort(current_.begin(), current_.end());
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

  calls_.clear();
  callCursor_ = 0;
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && pairs_[i] < current_[j])) {
      calls_.push_back({pairs_[i++], false, false});
    } else if (i == pairs_.size() || current_[j] < pairs_[i]) {
      calls_.push_back({current_[j++], true, false});
    } else {
      ++i, ++j;
    }
  }
  pairs_.swap(current_);
  if (calls_.empty()) return;

  dispatching_ = true;
  // Exits first, then enters, each in pair order.
  for (int phase = 0; phase < 2; ++phase)
    for (callCursor_ = 0; callCursor_ < calls_.size(); ++callCursor_) {
      PendingCall call = calls_[callCursor_];
      if (call.cancelled || call.enter != (phase == 1)) continue;
      calls_[callCursor_].cancelled = true;
      Dispatch(*call.pair.a, *call.pair.b, call.enter);
    }
  dispatching_ = false;
  calls_.clear();
  callCursor_ = 0;
}

void PhysicsWorld::Dispatch(Collider& a, Collider& b, bool enter) {
  // The first side's callbacks may destroy either collider; the second is told only if both
  // survive.
  Ref<Collider> ra(&a), rb(&b);
  Notify(a, b, enter);
  if (ra && rb) Notify(b, a, enter);
}

// Tells the components on the collider's own object, then those on its body's object when that is
// a different one, so nobody is called twice.
void PhysicsWorld::Notify(Collider& self, Collider& other, bool enter) {
  Ref<Collider> selfRef(&self), otherRef(&other);
  Object* targets[2] = {&self.GameObject(), nullptr};
  if (RigidBody* body = self.AttachedBody(); body && &body->GameObject() != targets[0])
    targets[1] = &body->GameObject();
  for (Object* obj : targets) {
    // An object that is going away or inactive hears nothing.
    if (!obj || !obj->ActiveInHierarchy() || obj->IsDestroying()) continue;
    Ref<Object> objRef(obj);
    // Walks by index and checks the references and the size before each step, because a callback
    // may add or remove components or destroy the object.
    for (size_t k = 0; objRef && selfRef && otherRef && k < obj->Components().size(); ++k) {
      Component* comp = obj->Components()[k].get();
      if (!comp->IsActiveAndEnabled()) continue;
      if (enter)
        comp->OnTriggerEnter(other);
      else
        comp->OnTriggerExit(other);
    }
    if (!selfRef || !otherRef) return;
  }
}

// ------------------------------------------------------------------ queries

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* co, int childIndex) const {
  if (!co) return nullptr;
  if (co->getUserIndex() == kColliderObject) return static_cast<Collider*>(co->getUserPointer());
  // A body with a single solid has no compound, so the index may be -1 here.
  if (co->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(co->getUserPointer())->ColliderAt(childIndex);
  return nullptr;
}

// The final test for one collider, shared by all queries.
bool PhysicsWorld::Accepts(const Collider& c, int mask, bool triggers) const {
  if (c.world_ != this) return false;
  if (c.IsTrigger() && !triggers) return false;
  if (!LayerMask::Contains(mask, c.GameObject().Layer())) return false;
  if (const RigidBody* b = c.AttachedBody(); b && !b->DetectCollisions()) return false;
  return true;
}

namespace {

// A first test on the whole Bullet object. For a body it cannot judge the mask or triggers yet,
// since its solids may be on different layers; Accepts does that for each one hit.
bool ObjectMayPass(const PhysicsWorld& w, const btCollisionObject* co, int mask, bool triggers) {
  if (co->getUserIndex() == kColliderObject) return w.Accepts(*static_cast<const Collider*>(co->getUserPointer()), mask, triggers);
  if (co->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(co->getUserPointer())->DetectCollisions();
  return false;
}

// Ray queries: the broadphase finds the candidates, each shape is then hit
// exactly (boxes, spheres, capsules; compound children one by one).
struct RayQuery : public btBroadphaseRayCallback {
  const PhysicsWorld* w;
  int mask;
  bool triggers;
  btVector3 from, dir;
  btScalar length;
  // Closest mode
  RayHit* best = nullptr;
  // All-hits mode
  RayHit* hits = nullptr;
  int maxHits = 0;
  int count = 0;

  // Fills the fields that Bullet's broadphase reads for its ray against bounds test.
  void Setup(const Vec3& origin, const Vec3& unitDir, float len) {
    from = ToBt(origin);
    dir = ToBt(unitDir);
    length = len;
    for (int i = 0; i < 3; ++i) {
      // A zero component would divide by zero, so a very large value stands in.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = len;
  }
  void Test(Collider* c, const btCollisionShape* shape, const btTransform& pose) {
    if (!c || !w->Accepts(*c, mask, triggers)) return;
    // In closest mode the limit shrinks with each hit: after one at 12, a shape at 20 is no longer
    // a hit.
    const btScalar limit = hits ? length : std::min(length, m_lambda_max);
    btScalar t;
    btVector3 n;
    if (!bullet::RayShapeTest(shape, pose, from, dir, limit, t, n)) return;
    RayHit h;
    h.collider = c;
    h.rigidbody = c->AttachedBody();
    h.distance = float(t);
    // dir has unit length, so t is the distance itself.
    h.point = FromBt(from + dir * t);
    h.normal = FromBt(n);
    if (hits) {
      // Hits beyond the buffer are dropped in the order found, not by distance.
      if (count < maxHits) hits[count++] = h;
      return;
    }
    *best = h;
    count = 1;
    m_lambda_max = t;  // only nearer hits from now on
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!ObjectMayPass(*w, co, mask, triggers)) return true;
    const btCollisionShape* shape = co->getCollisionShape();
    // Each child is tested at its own pose and traced to its own collider.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Test(w->ColliderOf(co, i), compound->getChildShape(i), co->getWorldTransform() * compound->getChildTransform(i));
    } else {
      Test(w->ColliderOf(co, -1), shape, co->getWorldTransform());
    }
    return true;
  }
};

struct SweepQuery : public btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld* w;
  int mask;
  bool triggers;
  float length;
  RayHit* hits;
  int maxHits;
  int count = 0;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(*w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet passes the child's index in m_triangleIndex.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = w->ColliderOf(r.m_hitCollisionObject, child);
    // Returning the unchanged fraction keeps the sweep at full length, so farther colliders are
    // reported as well.
    if (!c || !w->Accepts(*c, mask, triggers)) return m_closestHitFraction;
    // A collider is recorded once, at the first hit reported for it.
    for (int k = 0; k < count; ++k)
      if (hits[k].collider == c) return m_closestHitFraction;
    if (count >= maxHits) return m_closestHitFraction;
    RayHit& h = hits[count++];
    h.collider = c;
    h.rigidbody = c->AttachedBody();
    // The fraction is of the whole sweep: 0.25 of length 8 is 2.
    h.distance = float(r.m_hitFraction) * length;
    h.point = FromBt(r.m_hitPointLocal);
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = FromBt(n);
    return m_closestHitFraction;
  }
};

struct OverlapQuery : public btCollisionWorld::ContactResultCallback {
  const PhysicsWorld* w;
  const btCollisionObject* probe;
  int mask;
  bool triggers;
  Collider** out;
  int maxOut;
  int count = 0;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectMayPass(*w, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;  // near, not touching
    // Bullet may pass the probe on either side; the collider and its child index come from the
    // other one.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = w->ColliderOf(other, firstIsProbe ? index1 : index0);
    if (!c || !w->Accepts(*c, mask, triggers)) return 0;
    // One collider can touch the probe at several points.
    for (int k = 0; k < count; ++k)
      if (out[k] == c) return 0;
    if (count < maxOut) out[count++] = c;
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, int mask, bool triggers,
                           RayHit* hit) {
  const Vec3 d = math::Normalized(dir);
  // Written as a negation so that a NaN distance is refused as well.
  if (d == Vec3(0) || !(maxDistance > 0)) return false;
  SyncTransforms();
  const float len = std::min(maxDistance, kMaxQueryDistance);
  RayHit scratch;
  RayQuery q;
  q.w = this, q.mask = mask, q.triggers = triggers;
  q.Setup(origin, d, len);
  // RayQuery needs somewhere to write when the caller wants only yes or no. A miss leaves the
  // caller's hit as it was.
  q.best = hit ? hit : &scratch;
  broadphase_->rayTest(ToBt(origin), ToBt(origin + d * len), q);
  return q.count > 0;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, int mask, bool triggers,
                             RayHit* hits, int maxHits) {
  const Vec3 d = math::Normalized(dir);
  if (!hits || maxHits <= 0 || d == Vec3(0) || !(maxDistance > 0)) return 0;
  SyncTransforms();
  const float len = std::min(maxDistance, kMaxQueryDistance);
  RayQuery q;
  q.w = this, q.mask = mask, q.triggers = triggers;
  q.Setup(origin, d, len);
  // Setting `hits` is what switches RayQuery from the nearest hit to all of them.
  q.hits = hits, q.maxHits = maxHits;
  broadphase_->rayTest(ToBt(origin), ToBt(origin + d * len), q);
  return q.count;
}

int PhysicsWorld::SphereCastAll(const Vec3& origin, const Vec3& dir, float radius, float maxDistance, int mask,
                                bool triggers, RayHit* hits, int maxHits) {
  const Vec3 d = math::Normalized(dir);
  if (!hits || maxHits <= 0 || d == Vec3(0) || !(maxDistance > 0) || !(radius > 0)) return 0;
  SyncTransforms();
  const float len = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  SweepQuery q;
  q.w = this, q.mask = mask, q.triggers = triggers, q.length = len, q.hits = hits, q.maxHits = maxHits;
  // Both ends have the same rotation, so the sphere only travels.
  btTransform from = bullet::Pose(origin, math::Identity());
  btTransform to = bullet::Pose(origin + d * len, math::Identity());
  world_->convexSweepTest(&sphere, from, to, q);
  // Colliders the sphere overlaps where it starts count at distance 0.
  if (q.count < maxHits) {
    // At most 64 starting overlaps are looked at.
    Collider* start[64];
    const int n = OverlapSphere(origin, radius, mask, triggers, start, 64);
    for (int k = 0; k < n && q.count < maxHits; ++k) {
      bool known = false;
      // A collider the sweep has already reported keeps that record.
      for (int m = 0; m < q.count && !known; ++m) known = hits[m].collider == start[k];
      if (known) continue;
      RayHit& h = hits[q.count++];
      h.collider = start[k];
      h.rigidbody = start[k]->AttachedBody();
      h.distance = 0;
      h.point = origin;
      // No contact is computed for a starting overlap, so the normal simply faces back along the
      // cast.
      h.normal = -d;
    }
  }
  return q.count;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int mask, bool triggers, Collider** out,
                                int maxOut) {
  if (!out || maxOut <= 0 || !(radius > 0)) return 0;
  SyncTransforms();
  // The one probe is reused for each call, which avoids making a shape and an object per query.
  probeShape_->setUnscaledRadius(radius);
  probe_->setWorldTransform(bullet::Pose(center, math::Identity()));
  OverlapQuery q;
  q.w = this, q.probe = probe_.get(), q.mask = mask, q.triggers = triggers, q.out = out, q.maxOut = maxOut;
  world_->contactTest(probe_.get(), q);
  return q.count;
}

}  // namespace engine
