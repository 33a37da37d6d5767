/*
 * Runs the given island manager once over a scratch world of overlapping spheres, so its lists
 * grow to that size. Detection must come first, as its pairs and contacts are what join the bodies
 * into one island.
 */
#include "engine/physics/IslandRoom.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

// Lets the island pass run in full while nothing is solved.
struct NoSolving : btSimulationIslandManager::IslandCallback {
  void processIsland(btCollisionObject**, int, btPersistentManifold**, int, int) override {}
};

}  // namespace

void IslandRoom::Make(btSimulationIslandManager& islands) {
  // Pools just large enough for the group's pairs: the scratch world is
  // made and gone at every world's creation.
  btDefaultCollisionConstructionInfo pools;
  // 32 * 32 / 2 = 512, enough for the 32 * 31 / 2 = 496 distinct pairs.
  pools.m_defaultMaxPersistentManifoldPoolSize = kBodies * kBodies / 2;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kBodies * kBodies / 2;
  btDefaultCollisionConfiguration config(pools);
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btSphereShape shape(0.5f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  bodies.reserve(kBodies);
  for (int i = 0; i < kBodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape);
    // The outermost centres are 0.31 apart, well under the two radii's sum of 1.
    info.m_startWorldTransform.setOrigin(btVector3(0.01f * static_cast<float>(i), 0, 0));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addCollisionObject(bodies.back().get());
  }
  world.performDiscreteCollisionDetection();  // every pair touches
  islands.updateActivationState(&world, &dispatcher);
  islands.storeIslandActivationState(&world);
  NoSolving none;
  islands.buildAndProcessIslands(&dispatcher, &world, &none);
  // The bodies are destroyed before the world, so they have to leave it first.
  for (auto& b : bodies) world.removeCollisionObject(b.get());
}

}  // namespace engine
