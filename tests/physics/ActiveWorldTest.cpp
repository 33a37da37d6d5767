#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/physics/ActiveWorld.h"

namespace {

// A world of the library with its own parts.
template <typename World>
struct Rig {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
};

// The objects of a world, each named by its number (its user index).
std::vector<int> Names(const btCollisionObjectArray& list) {
  std::vector<int> names;
  for (int i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->getWorldArrayIndex(), i) << "object " << list[i]->getUserIndex();
    names.push_back(list[i]->getUserIndex());
  }
  return names;
}

// The same objects come and go, fall asleep and wake up in a plain world of
// the library and in an active world: the active world's step walks exactly
// the plain world's objects that are not set aside, in the plain world's
// order, and every object keeps its place in the broadphase.
TEST(ActiveWorldTest, WalksWhatIsAwakeInTheOrderOfThePlainWorld) {
  constexpr int kObjects = 24;
  btSphereShape shape(0.5f);
  std::vector<std::unique_ptr<btCollisionObject>> objects[2];  // outlive the worlds
  Rig<btDiscreteDynamicsWorld> plain;
  Rig<engine::ActiveWorld> active;
  for (auto& set : objects)
    for (int i = 0; i < kObjects; ++i) {
      // Every third one a body (dynamic or kinematic), the others plain objects.
      if (i % 3 == 0) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(i % 2 ? 0.0f : 1.0f, nullptr, &shape));
        if (i % 2)
          body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        set.push_back(std::move(body));
      } else {
        set.push_back(std::make_unique<btCollisionObject>());
        set.back()->setCollisionShape(&shape);
      }
      set.back()->setUserIndex(i);
      set.back()->getWorldTransform().setOrigin(btVector3(2.0f * float(i), 0, 0));
    }
  bool in[kObjects] = {};
  const auto add = [&](auto& rig, btCollisionObject* co) {
    if (btRigidBody* body = btRigidBody::upcast(co))
      rig.world.addRigidBody(body);
    else
      rig.world.addCollisionObject(co);
  };
  uint32_t seed = 12345;
  const auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % uint32_t(n));
  };
  for (int step = 0; step < 400; ++step) {
    const int i = next(kObjects);
    btCollisionObject* p = objects[0][size_t(i)].get();
    btCollisionObject* a = objects[1][size_t(i)].get();
    switch (next(4)) {
      case 0:  // joins, or leaves for good
        if (in[i]) {
          plain.world.removeCollisionObject(p);
          active.world.removeCollisionObject(a);
        } else {
          add(plain, p);
          add(active, a);
        }
        in[i] = !in[i];
        break;
      case 1:  // falls asleep or leaves the simulation
        for (btCollisionObject* co : {p, a}) co->forceActivationState(i % 2 ? ISLAND_SLEEPING : DISABLE_SIMULATION);
        break;
      case 2:  // wakes
        for (btCollisionObject* co : {p, a}) co->forceActivationState(DISABLE_DEACTIVATION);
        active.world.Wake(a);
        break;
      default:
        active.world.Rest();
        for (int k = 0; k < active.world.getNumCollisionObjects(); ++k)
          EXPECT_TRUE(active.world.getCollisionObjectArray()[k]->isActive()) << "asleep but walked";
    }
    SCOPED_TRACE(step);
    std::vector<int> expected;
    for (int name : Names(plain.world.getCollisionObjectArray())) {
      const btCollisionObject* co = objects[1][size_t(name)].get();
      ASSERT_TRUE(co->getBroadphaseHandle()) << "object " << name << " lost its proxy";
      if (engine::ActiveWorld::Walked(co)) expected.push_back(name);
      EXPECT_TRUE(engine::ActiveWorld::Walked(co) || !co->isActive()) << "object " << name << " is awake but set aside";
    }
    ASSERT_EQ(Names(active.world.getCollisionObjectArray()), expected);
    std::set<int> bodies, walkedBodies;
    for (int name : expected)
      if (name % 3 == 0) walkedBodies.insert(name);
    btAlignedObjectArray<btRigidBody*>& list = active.world.getNonStaticRigidBodies();
    for (int k = 0; k < list.size(); ++k) bodies.insert(list[k]->getUserIndex());
    ASSERT_EQ(bodies, walkedBodies);
  }
  // Set aside at its end, the world still lets go of every proxy.
  for (int i = 0; i < kObjects; ++i) objects[1][size_t(i)]->forceActivationState(ISLAND_SLEEPING);
  active.world.Rest();
}

}  // namespace
