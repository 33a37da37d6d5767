/*
 * Keeps two views of the world's objects: `order_` holds them all, while the library's own lists
 * hold what a step walks. An object's second user index is its slot in `order_`, and its world
 * array index is its place in the walked list, or -1 when set aside. The walked list stays sorted
 * by slot, which the search in `Wake` relies on, so adding appends to both and removing repairs
 * both.
 */
#include "engine/physics/ActiveWorld.h"

namespace engine {

ActiveWorld::~ActiveWorld() {
  // The library lets go of the proxies of what its list holds; those of
  // objects still set aside go here.
  for (int i = 0; i < order_.size(); ++i) {
    btCollisionObject* co = order_[i];
    btBroadphaseProxy* proxy = co->getBroadphaseHandle();
    if (Walked(co) || !proxy) continue;
    getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
    getBroadphase()->destroyProxy(proxy, getDispatcher());
    // The object is not owned here and may outlive the world, so it must not keep a freed proxy.
    co->setBroadphaseHandle(nullptr);
  }
}

void ActiveWorld::addCollisionObject(btCollisionObject* co, int group, int mask) {
  co->setUserIndex2(order_.size());
  order_.push_back(co);
  btDiscreteDynamicsWorld::addCollisionObject(co, group, mask);
}

void ActiveWorld::removeCollisionObject(btCollisionObject* co) {
  // Bodies take the other path because the library also lists them as rigid bodies.
  if (btRigidBody* body = btRigidBody::upcast(co)) {
    removeRigidBody(body);
    return;
  }
  btCollisionWorld::removeCollisionObject(co);
  Forget(co);
}

void ActiveWorld::removeRigidBody(btRigidBody* body) {
  // Also for a body set aside: the library then only lets go of its proxy.
  btDiscreteDynamicsWorld::removeRigidBody(body);
  Forget(body);
}

void ActiveWorld::Forget(btCollisionObject* co) {
  const int slot = co->getUserIndex2();
  if (slot < 0 || slot >= order_.size() || order_[slot] != co) return;
  // As the library's own list does: the last one takes the place.
  btCollisionObject* last = order_[order_.size() - 1];
  order_[slot] = last;
  last->setUserIndex2(slot);
  order_.pop_back();
  // Comes after the line that renumbers `last`: when `co` is itself the last one, it must end with
  // -1.
  co->setUserIndex2(-1);
  Reorder();
}

void ActiveWorld::Reorder() {
  btCollisionObjectArray& list = m_collisionObjects;
  // Insertion sort, cheap because a removal leaves few entries out of place.
  for (int i = 1; i < list.size(); ++i) {
    btCollisionObject* co = list[i];
    int j = i;
    for (; j > 0 && list[j - 1]->getUserIndex2() > co->getUserIndex2(); --j) list[j] = list[j - 1];
    list[j] = co;
  }
  for (int i = 0; i < list.size(); ++i) list[i]->setWorldArrayIndex(i);
}

void ActiveWorld::Rest() {
  btCollisionObjectArray& list = m_collisionObjects;
  int kept = 0;
  for (int i = 0; i < list.size(); ++i) {
    btCollisionObject* co = list[i];
    if (co->isActive()) {
      co->setWorldArrayIndex(kept);
      list[kept++] = co;
    } else {
      co->setWorldArrayIndex(-1);
    }
  }
  list.resize(kept);
  kept = 0;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->isActive()) m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
  m_nonStaticRigidBodies.resize(kept);
}

void ActiveWorld::Wake(btCollisionObject* co) {
  const int slot = co->getUserIndex2();
  if (Walked(co) || slot < 0 || slot >= order_.size() || order_[slot] != co) return;
  btCollisionObjectArray& list = m_collisionObjects;
  int at = 0;
  // Finds the first walked object with a higher slot: with slots 0, 2, 5 walked, slot 3 goes in at
  // index 2.
  for (int hi = list.size(); at < hi;) {
    const int mid = (at + hi) / 2;
    if (list[mid]->getUserIndex2() < slot)
      at = mid + 1;
    else
      hi = mid;
  }
  list.push_back(co);
  for (int i = list.size() - 1; i > at; --i) {
    list[i] = list[i - 1];
    list[i]->setWorldArrayIndex(i);
  }
  list[at] = co;
  co->setWorldArrayIndex(at);
  // Static bodies are never in the library's non-static list, so they must not join it here.
  if (btRigidBody* body = btRigidBody::upcast(co); body && !body->isStaticObject())
    m_nonStaticRigidBodies.push_back(body);
}

}  // namespace engine
