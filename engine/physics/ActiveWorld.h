#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// The physics library's dynamics world whose step walks only what is awake.
// An object at rest (asleep or out of the simulation) that Rest() sets aside
// keeps its place in the broadphase (bounds, pairs, ray and overlap hits) but
// leaves the lists every step walks, so it costs nothing per step; Wake()
// brings it back among the others in the place it had, so every step takes
// the objects in the same order as if none had ever left. Objects join and
// leave through the library's own add and remove calls. Allocates nothing
// once its lists have grown to the most objects it held.
class ActiveWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  ~ActiveWorld() override;

  // Sets aside every object of the step's lists that is not active.
  void Rest();
  // Brings an object set aside back into the step's lists (nothing if it is
  // there or not in this world).
  void Wake(btCollisionObject* co);
  // Whether the step walks the object.
  static bool Walked(const btCollisionObject* co) { return co->getWorldArrayIndex() >= 0; }

  void addCollisionObject(btCollisionObject* co, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* co) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  // Leaves the step's lists and the order of every object.
  void Forget(btCollisionObject* co);
  // Puts the step's list back into the order of every object.
  void Reorder();

  // Every object of the world, set aside or not, in the order the library's
  // own list would hold them in if nothing were ever set aside (each object's
  // place is its second user index).
  btAlignedObjectArray<btCollisionObject*> order_;
};

}  // namespace engine
