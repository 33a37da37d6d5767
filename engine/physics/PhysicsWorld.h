#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RayHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
struct btDbvtBroadphase;
struct btDbvtProxy;
class btSphereShape;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace engine {

class ActiveWorld;
class Collider;
class Object;
class RigidBody;

// The Bullet world of one Runtime: made on first use, it takes exactly one
// fixed step per physics step of the frame (FramePhase::FixedStep), writes the bodies' poses to their
// transforms, and then raises the trigger calls of the pairs that began or
// ended touching. Colliders and bodies join and leave at any time, also from
// inside trigger calls; a collider that leaves raises the exits of its pairs
// at once.
class PhysicsWorld : public RuntimeSystem {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  // The world of the current Runtime (made if needed).
  static PhysicsWorld& Current();

  void Step(float dt);
  // Brings Bullet's poses up to date with transforms moved from outside:
  // only those that changed, and nothing at all while no transform changed
  // since the last time (queries call it; most find nothing to do).
  void SyncTransforms();

  bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, int mask, bool triggers,
               RayHit* hit);
  int RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, int mask, bool triggers,
                 RayHit* hits, int maxHits);
  int SphereCastAll(const Vec3& origin, const Vec3& dir, float radius, float maxDistance, int mask,
                    bool triggers, RayHit* hits, int maxHits);
  int OverlapSphere(const Vec3& center, float radius, int mask, bool triggers, Collider** out,
                    int maxOut);

  // The colliders in the world (enabled, on active objects).
  const std::vector<Collider*>& Colliders() const { return colliders_; }
  void SetGravity(const Vec3& g);
  // Number of touching trigger pairs (for diagnostics).
  size_t TriggerPairCount() const { return pairs_.size(); }

  // --- registration, called by Collider and RigidBody ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void RemoveBody(RigidBody& b);
  // Rebuilds a body's compound shape and mass after its colliders changed.
  void RebuildBody(RigidBody& b);
  // Takes a parked collider's or body's Bullet object out for good (before
  // the component goes).
  void Release(Collider& c);
  void Release(RigidBody& b);
  void RefreshBodyFlags(RigidBody& b);
  // Rebuilds a collider's shape after a size change.
  void RefreshCollider(Collider& c);
  // Drops the Bullet pairs of an object after its filter settings changed.
  void CleanPairs(btCollisionObject* co);
  // The same for every object (after a change of the layer matrix).
  void RefilterAll();
  // The body a collider belongs to: the first RigidBody on its object or
  // above (other than `skip`), if that one is in the world.
  RigidBody* BodyFor(Collider& c, const RigidBody* skip = nullptr) const;
  btDiscreteDynamicsWorld& World();

  // Resolves what a Bullet object (and compound child) stands for.
  Collider* ColliderOf(const btCollisionObject* co, int childIndex) const;
  bool Accepts(const Collider& c, int mask, bool triggers) const;

 private:
  // Ordered by the colliders' creation (never by their addresses), so the
  // trigger calls of a step come in the same order on every run.
  struct Pair {
    Collider* a;
    Collider* b;
    uint64_t orderA;
    uint64_t orderB;
    bool operator<(const Pair& o) const { return orderA != o.orderA ? orderA < o.orderA : orderB < o.orderB; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct PendingCall {
    Pair pair;
    bool enter;
    bool cancelled;
  };
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
  void PlaceCollider(Collider& c);  // static or trigger object pose
  void AttachCollider(Collider& c, RigidBody* body);
  void DetachCollider(Collider& c);
  // A collider's object leaves play but stays in Bullet's world, far away
  // and touching nothing, so that coming back makes nothing new.
  void Park(Collider& c);
  void DropPairs(btCollisionObject* co);
  void Adopt(RigidBody& b, Object& o);
  void BeforeUpdate();
  void UpdateTriggers();
  // Takes an object at rest out of the broadphase's ageing (at no cost per step).
  void HoldAtRest(btCollisionObject* co);
  // Makes an object awake for good (until it is put to rest or parked).
  void Activate(btCollisionObject* co);
  // The trigger pairs' contacts where the solve left things: new bounds for
  // what it moved, the narrow phase of trigger pairs only.
  void FindTriggerContacts();
  void Notify(Collider& self, Collider& other, bool enter);
  void Dispatch(Collider& a, Collider& b, bool enter);
  void WriteBodyPose(RigidBody& b, const Vec3& p, const Quat& q);

  Runtime& rt_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  // The head of the list of objects at rest kept out of the broadphase's
  // ageing (it outlives Bullet's world, whose end unlinks what is left).
  std::unique_ptr<btDbvtProxy> resting_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<ActiveWorld> world_;
  struct Filter;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<btSphereShape> probeShape_;
  std::unique_ptr<btCollisionObject> probe_;

  std::vector<Collider*> colliders_;
  std::vector<const Transform*> colliderTransforms_;  // of colliders_[i], side by side
  std::vector<RigidBody*> bodies_;
  // Out of play, their Bullet objects kept in Bullet's world.
  std::vector<Collider*> parkedColliders_;
  std::vector<RigidBody*> parkedBodies_;
  // Static colliders without a body sleep (Bullet neither updates their
  // bounds nor tests them against each other) except in a step after they
  // moved.
  std::vector<Collider*> wokenStatics_;
  std::vector<btCollisionObject*> awake_;  // scratch of FindTriggerContacts
  std::vector<Pair> pairs_;    // touching trigger pairs (a < b), sorted
  std::vector<Pair> current_;  // scratch
  std::vector<PendingCall> calls_;
  // Buffers of RemoveCollider, one per nesting level (its exits may remove
  // more colliders), and of RemoveBody.
  struct RemovalScratch {
    std::vector<Pair> unentered;
    std::vector<Ref<Collider>> others;
  };
  std::vector<std::unique_ptr<RemovalScratch>> removal_;
  int removalDepth_ = 0;
  std::vector<Collider*> bodyParts_;
  size_t callCursor_ = 0;
  bool dispatching_ = false;
  uint64_t syncedChange_ = 0;  // Transform::LastChange() at the last sync
  PhaseHook stepHook_;
  PhaseHook frameHook_;
};

}  // namespace engine
