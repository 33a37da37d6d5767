#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using engine::Collider;
using engine::Object;
using engine::RigidBody;
using engine::Vec3;
using testing_support::Harness;
using namespace physics_test;

namespace {

// Counts the trigger calls its object receives and remembers the colliders.
class Counter : public engine::Component {
 public:
  int enters = 0, exits = 0;
  std::vector<std::string> log;
  std::function<void(Collider&)> onEnter;
  std::function<void(Collider&)> onExit;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    log.push_back("enter " + other.GameObject().Name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    log.push_back("exit " + other.GameObject().Name());
    if (onExit) onExit(other);
  }
};

// A trigger volume around the origin and a kinematic crate that enters it.
struct Scene {
  Object* zone;
  Object* crate;
  Counter* zoneCount;
  Counter* crateCount;
};

Scene MakeScene() {
  Scene s;
  s.zone = Box("Zone", Vec3(0, 0, 0), Vec3(2), engine::Layers::Default, true);
  s.zoneCount = s.zone->AddComponent<Counter>();
  s.crate = Box("Crate", Vec3(-5, 0, 0), Vec3(0.5f));
  s.crate->AddComponent<RigidBody>()->SetKinematic(true);
  s.crateCount = s.crate->AddComponent<Counter>();
  return s;
}

// The calls of one step come in the order the colliders were made, never in
// the order of where they lie in memory: zones made after others were freed
// (and so likely in their memory) still come last.
TEST(TriggerTest, CallsOfOneStepFollowTheCollidersCreationOrder) {
  Harness h;
  Object* crate = Box("Crate", Vec3(-5, 0, 0), Vec3(0.5f));
  crate->AddComponent<RigidBody>()->SetKinematic(true);
  auto* heard = crate->AddComponent<Counter>();
  auto zone = [](const std::string& name) { return Box(name, Vec3(0), Vec3(2), engine::Layers::Default, true); };
  std::vector<Object*> early;
  for (int i = 0; i < 6; ++i) early.push_back(zone("Early" + std::to_string(i)));
  for (int i = 0; i < 3; ++i) engine::DestroyImmediate(early[static_cast<size_t>(i)]);
  for (int i = 0; i < 3; ++i) zone("Late" + std::to_string(i));
  h.Frames(2);
  crate->GetComponent<RigidBody>()->MovePosition(Vec3(0));
  h.Frames(2);
  EXPECT_EQ(heard->log, (std::vector<std::string>{"enter Early3", "enter Early4", "enter Early5", "enter Late0",
                                                  "enter Late1", "enter Late2"}));
}

TEST(TriggerTest, EnterAndExitOnceEachHoweverTheObjectLeaves) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> leave;
    bool crateHearsExit;  // the crate's own components are still active
  };
  const std::vector<Case> cases = {
      {"moves out", [](Scene& s) { s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(5, 0, 0)); }, true},
      {"teleported out", [](Scene& s) { s.crate->GetTransform().SetPosition(Vec3(0, 8, 0)); }, true},
      // The zone has rested since it was made.
      {"zone moved away", [](Scene& s) { s.zone->GetTransform().SetPosition(Vec3(0, 8, 0)); }, true},
      {"collider disabled", [](Scene& s) { s.crate->GetComponent<engine::BoxCollider>()->SetEnabled(false); }, true},
      {"object deactivated", [](Scene& s) { s.crate->SetActive(false); }, false},
      {"object destroyed", [](Scene& s) { engine::Destroy(s.crate); }, false},
      {"destroyed at once", [](Scene& s) { engine::DestroyImmediate(s.crate); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Scene s = MakeScene();
    engine::Ref<Object> crate(s.crate);
    h.Frames(3);
    EXPECT_EQ(s.zoneCount->enters, 0);
    s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(0.5f, 0, 0));
    h.Frames(3);
    ASSERT_EQ(s.zoneCount->enters, 1);
    EXPECT_EQ(s.crateCount->enters, 1);
    EXPECT_EQ(s.zoneCount->log.front(), "enter Crate");
    EXPECT_EQ(s.crateCount->log.front(), "enter Zone");
    // Moving about inside raises nothing new.
    s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(-0.5f, 0.3f, 0));
    h.Frames(3);
    EXPECT_EQ(s.zoneCount->enters, 1);
    EXPECT_EQ(s.zoneCount->exits, 0);
    Counter* crateCount = s.crateCount;
    c.leave(s);
    h.Frames(5);
    EXPECT_EQ(s.zoneCount->enters, 1);
    EXPECT_EQ(s.zoneCount->exits, 1);
    if (crate) {
      EXPECT_EQ(crateCount->exits, c.crateHearsExit ? 1 : 0);
    }
    EXPECT_EQ(h.Rt().GetSystem<engine::PhysicsWorld>().TriggerPairCount(), 0u) << "nothing dangles";
  }
}

// Objects taken from a pool and given back by activating and deactivating
// them: given back, they touch nothing and no query finds them; taken again,
// wherever that is (also right where they were given back, also before any
// step ran in between), they are found and enter what they are in as new.
TEST(TriggerTest, PooledObjectsComeBackAsNewWhereverTheyAreTaken) {
  struct Case {
    const char* name;
    int framesInPool;
    Vec3 takenAt;
  };
  const Case cases[] = {
      {"at once, where it was given back", 0, Vec3(0.5f, 0, 0)},
      {"after a rest, where it was given back", 5, Vec3(0.5f, 0, 0)},
      {"after a rest, elsewhere in the zone", 5, Vec3(-0.5f, 0.2f, 0.5f)},
  };
  const auto crateBelow = [](const Vec3& p) {
    engine::RayHit hit;
    return engine::Physics::Raycast({p + Vec3(0, 5, 0), Vec3(0, -1, 0)}, &hit, 10, engine::Physics::AllLayers,
                                    engine::QueryTriggerInteraction::Ignore);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Scene s = MakeScene();
    // A projectile-like shot too: a kinematic body whose only volume is a trigger.
    Object* shot = Object::Create("Shot");
    shot->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
    shot->AddComponent<RigidBody>()->SetKinematic(true);
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetTrigger(true);
    auto* shotCount = shot->AddComponent<Counter>();
    s.crate->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
    h.Frames(2);
    // Each of the three is in the other two.
    ASSERT_EQ(s.zoneCount->enters, 2);
    ASSERT_EQ(s.crateCount->enters, 2);
    ASSERT_EQ(shotCount->enters, 2);
    ASSERT_TRUE(crateBelow(Vec3(0.5f, 0, 0)));

    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      s.crate->SetActive(false);
      shot->SetActive(false);
      EXPECT_EQ(s.zoneCount->exits, 2 * round);
      EXPECT_FALSE(crateBelow(Vec3(0.5f, 0, 0))) << "given back";
      h.Frames(c.framesInPool);
      EXPECT_FALSE(crateBelow(Vec3(0.5f, 0, 0)));
      EXPECT_EQ(s.zoneCount->enters, 2 * round) << "nothing touches them in the pool";
      s.crate->GetTransform().SetPosition(c.takenAt);
      shot->GetTransform().SetPosition(c.takenAt);
      s.crate->SetActive(true);
      shot->SetActive(true);
      EXPECT_TRUE(crateBelow(c.takenAt));
      h.Frames(2);
      EXPECT_EQ(s.zoneCount->enters, 2 * (round + 1));
      EXPECT_EQ(s.crateCount->enters, 2 * (round + 1));
      EXPECT_EQ(shotCount->enters, 2 * (round + 1));
    }
    if (c.framesInPool > 0) {
      engine::Destroy(shot);  // and one left in the pool when the world goes
      s.crate->SetActive(false);
      h.Frame();
    }
  }
}

TEST(TriggerTest, DynamicBodyFallingThroughTriggerAndBodyOwnedTrigger) {
  Harness h;
  Object* zone = Box("Zone", Vec3(0, 0, 0), Vec3(4, 1, 4), engine::Layers::Default, true);
  auto* zoneCount = zone->AddComponent<Counter>();
  // A body whose trigger sits on a child: the body's object hears it too.
  Object* ball = Object::Create("Ball");
  ball->GetTransform().SetPosition(Vec3(0, 4, 0));
  ball->AddComponent<RigidBody>();
  auto* ballCount = ball->AddComponent<Counter>();
  Object* sensor = Object::Create("Sensor", ball);
  auto* sphere = sensor->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.3f);
  sphere->SetTrigger(true);
  auto* sensorCount = sensor->AddComponent<Counter>();
  h.Seconds(3);
  EXPECT_LT(ball->GetTransform().Position().y, -10.0f) << "a trigger does not hold anything up";
  EXPECT_EQ(zoneCount->enters, 1);
  EXPECT_EQ(zoneCount->exits, 1);
  EXPECT_EQ(sensorCount->enters, 1);
  EXPECT_EQ(ballCount->enters, 1);
  EXPECT_EQ(ballCount->exits, 1);
}

TEST(TriggerTest, IgnoredLayersRaiseNothing) {
  Harness h;
  const int ghost = engine::Layers::Add("Ghost");
  ASSERT_GE(ghost, 0);
  engine::Physics::IgnoreLayerCollision(ghost, engine::Layers::Default);
  Scene s = MakeScene();
  s.crate->SetLayer(ghost);
  s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(0, 0, 0));
  h.Frames(3);
  EXPECT_EQ(s.zoneCount->enters, 0);
  engine::Physics::ResetLayerCollisions();
}

TEST(TriggerTest, CallbacksMayDestroyAndCreateBodies) {
  Harness h;
  Scene s = MakeScene();
  // The zone destroys what enters it and drops a new crate that lands inside.
  Object* spawned = nullptr;
  s.zoneCount->onEnter = [&](Collider& other) {
    engine::DestroyImmediate(&other.GameObject());
    if (!spawned) {
      spawned = Box("Spawned", Vec3(0, 0.5f, 0), Vec3(0.5f));
      spawned->AddComponent<RigidBody>()->SetUseGravity(false);
    }
  };
  s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(0, 0, 0));
  h.Frames(5);
  EXPECT_EQ(s.zoneCount->log, (std::vector<std::string>{"enter Crate", "exit Crate", "enter Spawned", "exit Spawned"}));
  EXPECT_EQ(h.Rt().GetSystem<engine::PhysicsWorld>().TriggerPairCount(), 0u);
}

TEST(TriggerTest, ExitCallbackMayDestroyTheOtherVolumeBeingLeft) {
  Harness h;
  Scene s = MakeScene();
  // A second zone overlapping the first; leaving the first destroys it.
  Object* second = Box("Second", Vec3(0.5f, 0, 0), Vec3(2), engine::Layers::Default, true);
  auto* secondCount = second->AddComponent<Counter>();
  engine::Ref<Object> secondRef(second);
  s.zoneCount->onExit = [&](Collider&) {
    if (secondRef) engine::DestroyImmediate(secondRef.Get());
  };
  s.crate->GetComponent<RigidBody>()->MovePosition(Vec3(0.3f, 0, 0));
  h.Frames(3);
  ASSERT_EQ(s.zoneCount->enters, 1);
  ASSERT_EQ(secondCount->enters, 1);
  s.crate->SetActive(false);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(s.zoneCount->exits, 1);
  h.Frames(3);
  EXPECT_EQ(h.Rt().GetSystem<engine::PhysicsWorld>().TriggerPairCount(), 0u);
}

}  // namespace
