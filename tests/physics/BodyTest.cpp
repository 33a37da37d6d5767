#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

using engine::Object;
using engine::RigidBody;
using engine::Vec3;
using testing_support::Harness;
using namespace physics_test;

namespace {

// Keeps asking its body for a horizontal velocity every physics step, the way
// a character controller does.
class Walker : public engine::Component {
 public:
  Vec3 velocity{0, 0, 0};
  void FixedUpdate() override {
    auto* rb = GetComponent<RigidBody>();
    const Vec3 v = rb->Velocity();
    rb->SetVelocity(Vec3(velocity.x, v.y, velocity.z));
    rb->SetAngularVelocity(Vec3(0));
  }
};

class BodyTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Physics::ResetLayerCollisions(); }
  Harness h;
};

TEST_F(BodyTest, WalkingBodyStopsAtWallUnlessTheLayersIgnoreEachOther) {
  struct Case {
    bool ignoreLayers;
    bool stopped;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.ignoreLayers ? "layers ignored" : "layers collide");
    Harness local;
    engine::Physics::ResetLayerCollisions();
    if (c.ignoreLayers) engine::Physics::IgnoreLayerCollision(engine::Layers::Actor, engine::Layers::Default);
    Floor();
    // Wall face at x = 4.5; the floor keeps colliding with the walker only
    // when the layers are not ignored, so the ignored case floats without gravity.
    Box("Wall", Vec3(5, 1, 0), Vec3(1, 2, 10));
    Object* walker = Character("Walker", Vec3(0, 0, 0));
    if (c.ignoreLayers) walker->GetComponent<RigidBody>()->SetUseGravity(false);
    walker->AddComponent<Walker>()->velocity = Vec3(4, 0, 0);
    local.Seconds(0.5f);
    // Walking on the floor keeps (nearly) the asked speed: friction takes little.
    const float x0 = walker->GetTransform().Position().x;
    local.Seconds(0.5f);
    EXPECT_NEAR(walker->GetTransform().Position().x - x0, 2.0f, 0.05f);
    local.Seconds(2);
    const float x = walker->GetTransform().Position().x;
    if (c.stopped) {
      EXPECT_NEAR(x, 4.5f - 0.4f, 0.06f);
      EXPECT_NEAR(walker->GetComponent<RigidBody>()->Velocity().x, 0.0f, 0.2f) << "pressing into the wall";
      EXPECT_NEAR(walker->GetTransform().Position().y, 0.0f, 0.05f) << "stands on the floor";
    } else {
      EXPECT_GT(x, 10.0f);
    }
  }
}

TEST_F(BodyTest, GravityPullsOnlyBodiesThatUseIt) {
  Object* falling = Box("Falling", Vec3(0, 10, 0), Vec3(1));
  falling->AddComponent<RigidBody>();
  Object* floating = Box("Floating", Vec3(5, 10, 0), Vec3(1));
  floating->AddComponent<RigidBody>()->SetUseGravity(false);
  h.Seconds(1);
  // Free fall for 1 s: about 4.9 units.
  EXPECT_NEAR(falling->GetTransform().Position().y, 10 - 4.9f, 0.3f);
  EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 10.0f);
  // Switching gravity off later stops the acceleration.
  falling->GetComponent<RigidBody>()->SetUseGravity(false);
  const float vy = falling->GetComponent<RigidBody>()->Velocity().y;
  h.Seconds(0.5f);
  EXPECT_NEAR(falling->GetComponent<RigidBody>()->Velocity().y, vy, 1e-3f);
}

TEST_F(BodyTest, KinematicAndCollisionSwitchesTakeEffectWhileRunning) {
  Harness h2(0.02f);
  Floor();
  Object* o = Box("Crate", Vec3(0, 0.5f, 0), Vec3(1));
  auto* rb = o->AddComponent<RigidBody>();
  h2.Frames(25);
  EXPECT_NEAR(o->GetTransform().Position().y, 0.5f, 0.03f) << "rests on the floor";
  // Without collisions it drops through the floor, and queries miss it.
  rb->SetDetectCollisions(false);
  h2.Frames(25);
  EXPECT_LT(o->GetTransform().Position().y, -0.5f);
  engine::RayHit hit;
  const engine::Ray down{o->GetTransform().Position() + Vec3(0, 5, 0), Vec3(0, -1, 0)};
  ASSERT_TRUE(engine::Physics::Raycast(down, &hit, 20));
  EXPECT_EQ(hit.collider->GameObject().Name(), "Floor");
  // Kinematic: held where it is, velocity and gravity no longer act.
  rb->SetKinematic(true);
  const float held = o->GetTransform().Position().y;
  h2.Frames(25);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().y, held);
  EXPECT_EQ(rb->Velocity(), Vec3(0));
  // Dynamic again, collisions on, lifted above the floor: falls back onto it.
  rb->SetKinematic(false);
  rb->SetDetectCollisions(true);
  o->GetTransform().SetPosition(Vec3(0, 2, 0));
  h2.Frames(75);
  EXPECT_NEAR(o->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, MovesAreCarriedOutByTheNextPhysicsStep) {
  Harness h2(0.02f);  // one physics step per frame
  Object* o = Box("Mover", Vec3(0, 0, 0), Vec3(1));
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  h2.Frame();
  rb->MovePosition(Vec3(1, 2, 3));
  rb->MoveRotation(engine::math::Euler(0, 90, 0));
  EXPECT_EQ(o->GetTransform().Position(), Vec3(0, 0, 0)) << "not before the step";
  h2.Frame();
  EXPECT_NEAR(glm::distance(o->GetTransform().Position(), Vec3(1, 2, 3)), 0, 1e-4f);
  EXPECT_NEAR(engine::math::Angle(o->GetTransform().Rotation(), engine::math::Euler(0, 90, 0)), 0, 0.01f);
  EXPECT_NEAR(glm::distance(rb->Position(), Vec3(1, 2, 3)), 0, 1e-4f);
  // A kinematic body stays where it was moved: no gravity, no drift.
  h2.Frames(10);
  EXPECT_NEAR(glm::distance(o->GetTransform().Position(), Vec3(1, 2, 3)), 0, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOneAndIsNotPushedBack) {
  Harness h2(0.02f);
  Floor();
  Object* pusher = Box("Pusher", Vec3(0, 1, 0), Vec3(1, 2, 4));
  auto* prb = pusher->AddComponent<RigidBody>();
  prb->SetKinematic(true);
  Object* crate = Box("Crate", Vec3(2, 0.5f, 0), Vec3(1));
  crate->AddComponent<RigidBody>()->SetMass(5);
  h2.Frames(5);
  for (int i = 1; i <= 100; ++i) {
    prb->MovePosition(Vec3(0.04f * float(i), 1, 0));
    h2.Frame();
  }
  EXPECT_NEAR(pusher->GetTransform().Position().x, 4.0f, 1e-3f);
  EXPECT_GT(crate->GetTransform().Position().x, 4.0f + 0.5f + 0.4f) << "crate pushed ahead of the pusher";
}

TEST_F(BodyTest, InstantVelocityChangeAndOutsideTeleport) {
  Harness h2(0.02f);
  Object* o = Box("Puck", Vec3(0, 0, 0), Vec3(1));
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->AddForce(Vec3(3, 0, 0), engine::ForceMode::VelocityChange);
  EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-5f);
  h2.Frames(50);  // one second
  EXPECT_NEAR(o->GetTransform().Position().x, 3.0f, 0.01f);
  // Setting the transform places the body there, keeping its velocity.
  o->GetTransform().SetPosition(Vec3(-10, 0, 0));
  h2.Frame();
  EXPECT_NEAR(o->GetTransform().Position().x, -10 + 3 * 0.02f, 1e-3f);
  EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-4f);
}

TEST_F(BodyTest, WallAtRestMovedIntoTheWayStopsTheWalkerWhereItNowIs) {
  Harness h2(0.02f);
  Floor();
  Object* wall = Box("Wall", Vec3(5, 1, 20), Vec3(1, 2, 10));
  Object* walker = Character("Walker", Vec3(0, 0, 0));
  walker->AddComponent<Walker>()->velocity = Vec3(2, 0, 0);
  h2.Frames(25);  // the wall has rested since it was made
  ASSERT_GT(walker->GetTransform().Position().x, 0.5f);
  wall->GetTransform().SetPosition(Vec3(3, 1, 0));
  h2.Frames(100);
  EXPECT_NEAR(walker->GetTransform().Position().x, 2.5f - 0.4f, 0.06f);
}

TEST_F(BodyTest, BodyGivenBackToItsPoolRestsThereAndComesBackAtRest) {
  Harness h2(0.02f);
  Object* o = Box("Falling", Vec3(0, 10, 0), Vec3(1));
  auto* rb = o->AddComponent<RigidBody>();
  h2.Frames(25);
  const Vec3 given = o->GetTransform().Position();
  ASSERT_LT(rb->Velocity().y, -3.0f);
  o->SetActive(false);
  h2.Frames(25);
  EXPECT_EQ(o->GetTransform().Position(), given) << "nothing moves it in the pool";
  o->GetTransform().SetPosition(Vec3(3, 10, 0));
  o->SetActive(true);
  EXPECT_EQ(rb->Velocity(), Vec3(0));
  EXPECT_EQ(rb->Position(), Vec3(3, 10, 0));
  h2.Frames(25);  // half a second of falling from rest
  EXPECT_NEAR(o->GetTransform().Position().y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_NEAR(o->GetTransform().Position().x, 3.0f, 1e-4f);
}

TEST_F(BodyTest, RotationLocksKeepTheBodyUpright) {
  Harness h2(0.02f);
  Object* o = Box("Spinner", Vec3(0, 0, 0), Vec3(1, 2, 1));
  auto* rb = o->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetConstraints(engine::BodyConstraints::FreezeRotationX | engine::BodyConstraints::FreezeRotationZ);
  rb->SetAngularVelocity(Vec3(2, 1, 3));
  h2.Frames(50);
  const Vec3 up = o->GetTransform().Up();
  EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "tilted";
  EXPECT_GT(engine::math::Angle(o->GetTransform().Forward(), Vec3(0, 0, 1)), 30.0f) << "yaw is free";
}

TEST_F(BodyTest, InterpolatedBodyIsDrawnBetweenSteps) {
  // 60 frames per second over 50 physics steps per second: some frames have
  // no step. An interpolated body still moves every frame, always between
  // the poses of its last two steps; a plain one stands still in those frames.
  Object* plain = Box("Plain", Vec3(0, 0, 0), Vec3(1));
  Object* smooth = Box("Smooth", Vec3(0, 0, 5), Vec3(1));
  for (Object* o : {plain, smooth}) {
    auto* rb = o->AddComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(0, 0, 0));
  }
  smooth->GetComponent<RigidBody>()->SetInterpolation(engine::BodyInterpolation::Interpolate);
  h.Frame();
  for (Object* o : {plain, smooth}) o->GetComponent<RigidBody>()->SetVelocity(Vec3(6, 0, 0));
  float lastPlain = plain->GetTransform().Position().x, lastSmooth = smooth->GetTransform().Position().x;
  int plainStills = 0;
  for (int i = 0; i < 30; ++i) {
    h.Frame();
    const float p = plain->GetTransform().Position().x, s = smooth->GetTransform().Position().x;
    const float bodyX = smooth->GetComponent<RigidBody>()->Position().x;
    EXPECT_GT(s, lastSmooth) << "frame " << i;
    EXPECT_LE(s, bodyX + 1e-5f) << "never ahead of the body";
    EXPECT_GE(s, bodyX - 6 * 0.02f - 1e-5f) << "at most one step behind";
    if (p == lastPlain) ++plainStills;
    lastPlain = p;
    lastSmooth = s;
  }
  EXPECT_GT(plainStills, 0);
}

TEST_F(BodyTest, ColliderOnChildBelongsToNearestBodyAbove) {
  Harness h2(0.02f);
  Floor();
  Object* root = Object::Create("Root");
  root->GetTransform().SetPosition(Vec3(0, 3, 0));
  auto* rb = root->AddComponent<RigidBody>();
  Object* child = Object::Create("Child", root);
  child->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
  auto* box = child->AddComponent<engine::BoxCollider>();
  // Joining a body later also works: this one is made static, then moved under the body.
  Object* late = Box("Late", Vec3(-1, 3, 0), Vec3(1));
  late->GetTransform().SetParent(&root->GetTransform());
  Object* loose = Box("Loose", Vec3(5, 3, 0), Vec3(1));
  h2.Frame();
  EXPECT_EQ(box->AttachedBody(), rb);
  EXPECT_EQ(late->GetComponent<engine::BoxCollider>()->AttachedBody(), rb);
  EXPECT_EQ(loose->GetComponent<engine::BoxCollider>()->AttachedBody(), nullptr);
  h2.Frames(150);
  // The body fell until its children's boxes rested on the floor; the static one stayed.
  EXPECT_NEAR(child->GetTransform().Position().y, 0.5f, 0.06f);
  EXPECT_NEAR(late->GetTransform().Position().y, 0.5f, 0.06f);
  EXPECT_FLOAT_EQ(loose->GetTransform().Position().y, 3.0f);
  // A part moved on its body takes the body's shape with it.
  rb->SetKinematic(true);
  late->GetTransform().SetLocalPosition(late->GetTransform().LocalPosition() + Vec3(0, 2, 0));
  engine::RayHit top;
  const Vec3 above = late->GetTransform().Position() + Vec3(0, 10, 0);
  ASSERT_TRUE(engine::Physics::Raycast({above, Vec3(0, -1, 0)}, &top));
  EXPECT_EQ(top.collider->GameObject().Name(), "Late");
  EXPECT_NEAR(top.point.y, late->GetTransform().Position().y + 0.5f, 1e-3f);
  // Without its body a collider is static where it is.
  h2.Rt().DestroyImmediate(rb);
  EXPECT_EQ(box->AttachedBody(), nullptr);
  root->GetTransform().SetPosition(Vec3(0, 10, 0));
  engine::RayHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({Vec3(1, 20, 0), Vec3(0, -1, 0)}, &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f) << "static collider follows its transform";
}

}  // namespace
