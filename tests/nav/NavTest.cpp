#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "NavFixture.h"
#include "support/Harness.h"

using engine::NavAgent;
using engine::NavSurface;
using engine::Object;
using engine::Vec3;
using testing_support::Harness;
using nav_test::Box;

namespace {

// A 12 x 20 floor (x -6..6, z 0..20) cut across at z = 10 by a wall that
// leaves a gap only at x 3..6. From (-4, 0, 3) to (-4, 0, 17) the way leads
// round the wall's end.
struct Level {
  Object* wall;
  NavSurface* surface;
  const Vec3 start{-4, 0, 3};
  const Vec3 goal{-4, 0, 17};
};

Level BuildLevel() {
  Level l{};
  Box("Floor", Vec3(0, -0.5f, 10), Vec3(12, 1, 20));
  l.wall = Box("Wall", Vec3(-1.5f, 1, 10), Vec3(9, 2, 0.5f));
  // Characters are not level geometry.
  Box("Bystander", Vec3(0, 1, 5), Vec3(1, 2, 1), engine::Layers::Actor);
  l.surface = Object::Create("Surface")->AddComponent<NavSurface>();
  return l;
}

bool InsideWall(const Vec3& p, float radius) {
  return p.x < 3.0f && std::abs(p.z - 10.0f) < 0.25f + radius - 0.05f;
}

TEST(NavTest, AgentWalksRoundTheWallAndStopsWithinItsStoppingDistance) {
  for (float stopping : {0.0f, 1.5f}) {
    SCOPED_TRACE(::testing::Message() << "stopping distance " << stopping);
    Harness h;
    engine::LogCapture log;
    Level l = BuildLevel();
    ASSERT_TRUE(l.surface->BuildNavMesh());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Navigation mesh built in"));
    Object* o = Object::Create("Walker");
    o->GetTransform().SetPosition(l.start);
    auto* agent = o->AddComponent<NavAgent>();
    agent->stoppingDistance = stopping;
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(l.goal));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_EQ(agent->RemainingDistance(), NavAgent::kUnknownDistance);
    h.Frame();
    ASSERT_FALSE(agent->PathPending());
    const float first = agent->RemainingDistance();
    // Round the end of the wall: far longer than the straight 14 units.
    EXPECT_GT(first, 19.0f);
    EXPECT_LT(first, 23.0f);
    float last = first;
    for (int i = 0; i < 60 * 15; ++i) {
      h.Frame();
      const Vec3 p = o->GetTransform().Position();
      ASSERT_FALSE(InsideWall(p, agent->radius)) << "frame " << i << " at " << p.x << "," << p.z;
      const float r = agent->RemainingDistance();
      ASSERT_LE(r, last + 0.05f) << "frame " << i;
      last = r;
    }
    const Vec3 end = o->GetTransform().Position();
    const float away = glm::length(Vec3(end.x - l.goal.x, 0, end.z - l.goal.z));
    EXPECT_LE(away, stopping + 0.15f);
    EXPECT_LE(agent->RemainingDistance(), stopping + 0.15f);
    EXPECT_LT(glm::length(agent->Velocity()), 0.05f) << "came to rest";
    if (stopping > 0) {
      EXPECT_GT(away, 0.5f) << "stopped short, not at the goal";
    }
  }
}

// Moves its object by the agent's velocity through a physics body, and tells
// the agent where the body went: the agent plans, the body moves.
class BodyDriver : public engine::Component {
 public:
  void FixedUpdate() override {
    auto* agent = GetComponent<NavAgent>();
    auto* rb = GetComponent<engine::RigidBody>();
    const Vec3 v = agent->Velocity();
    rb->SetVelocity(Vec3(v.x, rb->Velocity().y, v.z));
    agent->SetNextPosition(rb->Position() + v * engine::Time::FixedDeltaTime());
  }
};

TEST(NavTest, AgentThatDoesNotMoveItsObjectStillPlansAndTurnsIt) {
  Harness h;
  Level l = BuildLevel();
  ASSERT_TRUE(l.surface->BuildNavMesh());

  // Driven by a body.
  Object* driven = Object::Create("Driven");
  driven->SetLayer(engine::Layers::Actor);
  driven->GetTransform().SetPosition(l.start);
  auto* capsule = driven->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter(Vec3(0, 0.9f, 0));
  auto* rb = driven->AddComponent<engine::RigidBody>();
  rb->SetConstraints(engine::BodyConstraints::FreezeRotation);
  auto* agent = driven->AddComponent<NavAgent>();
  agent->updatePosition = false;
  agent->angularSpeed = 720;
  driven->AddComponent<BodyDriver>();

  // Not driven at all: it wants to go but stays where it is.
  Object* idle = Object::Create("Idle");
  idle->GetTransform().SetPosition(Vec3(4, 0, 3));
  auto* idleAgent = idle->AddComponent<NavAgent>();
  idleAgent->updatePosition = false;

  ASSERT_TRUE(agent->SetDestination(l.goal));
  ASSERT_TRUE(idleAgent->SetDestination(Vec3(4, 0, 17)));
  h.Seconds(1.5f);
  const Vec3 v = agent->Velocity();
  ASSERT_GT(glm::length(v), 1.0f);
  const Vec3 facing = driven->GetTransform().Forward();
  EXPECT_GT(glm::dot(glm::normalize(Vec3(v.x, 0, v.z)), Vec3(facing.x, 0, facing.z)), 0.9f)
      << "turned towards its way";
  EXPECT_EQ(idle->GetTransform().Position(), Vec3(4, 0, 3));
  EXPECT_NEAR(glm::length(idleAgent->Velocity()), idleAgent->speed, 0.2f);
  h.Seconds(12);
  const Vec3 end = driven->GetTransform().Position();
  EXPECT_LT(glm::length(Vec3(end.x - l.goal.x, 0, end.z - l.goal.z)), 0.3f);
  EXPECT_LT(glm::distance(agent->NextPosition(), end), 0.3f);
}

TEST(NavTest, VelocitySetDirectlyIsHonoured) {
  Harness h;
  Level l = BuildLevel();
  ASSERT_TRUE(l.surface->BuildNavMesh());
  Object* o = Object::Create("Pushed");
  o->GetTransform().SetPosition(Vec3(4, 0, 3));
  auto* agent = o->AddComponent<NavAgent>();
  agent->speed = 3;
  agent->acceleration = 2;  // slow to change what it was given
  agent->updateRotation = false;
  agent->SetDestination(Vec3(4, 0, 17));
  h.Seconds(2);
  EXPECT_NEAR(agent->Velocity().z, 3.0f, 0.1f) << "cruising towards +z";
  const Vec3 before = o->GetTransform().Position();
  // Thrown sideways: it goes the way it was sent and then steers back.
  agent->SetVelocity(Vec3(-3, 0, 0));
  EXPECT_EQ(agent->Velocity(), Vec3(-3, 0, 0));
  h.Frame();
  EXPECT_NEAR(agent->Velocity().x, -3.0f, 2.0f / 60 + 1e-3f);
  h.Seconds(0.25f);
  const Vec3 after = o->GetTransform().Position();
  EXPECT_LT(after.x, before.x - 0.5f);
  EXPECT_LT(after.z - before.z, 0.3f);
  h.Seconds(10);
  EXPECT_LT(glm::distance(o->GetTransform().Position(), Vec3(4, 0, 17)), 0.2f);
}

TEST(NavTest, StoppedAgentHoldsAndResumes) {
  Harness h;
  Level l = BuildLevel();
  ASSERT_TRUE(l.surface->BuildNavMesh());
  Object* o = Object::Create("Walker");
  o->GetTransform().SetPosition(Vec3(4, 0, 3));
  auto* agent = o->AddComponent<NavAgent>();
  agent->acceleration = 1000;
  agent->SetDestination(Vec3(4, 0, 17));
  h.Seconds(1);
  const Vec3 held = o->GetTransform().Position();
  EXPECT_GT(held.z, 5.0f);
  agent->SetStopped(true);
  h.Seconds(1);
  EXPECT_LT(glm::distance(o->GetTransform().Position(), held), 0.1f);
  EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
  agent->SetStopped(false);
  h.Seconds(5);
  EXPECT_LT(glm::distance(o->GetTransform().Position(), Vec3(4, 0, 17)), 0.2f);
}

TEST(NavTest, BuildingAgainReplacesTheMeshAndTheMeshGoesWithItsSurface) {
  Harness h;
  engine::LogCapture log;
  Level l = BuildLevel();
  ASSERT_TRUE(l.surface->BuildNavMesh());
  auto& nav = h.Rt().GetSystem<engine::NavWorld>();
  float withWall = 0;
  ASSERT_TRUE(nav.PathLength(l.start, l.goal, withWall));
  EXPECT_GT(withWall, 19.0f);
  // A marked prop only blocks; an ignored one is left out.
  l.wall->AddComponent<engine::NavModifier>()->ignoreFromBuild = true;
  Object* crate = Box("Crate", Vec3(3, 0.5f, 10), Vec3(1, 1, 1));
  crate->AddComponent<engine::NavModifier>()->notWalkable = true;
  ASSERT_TRUE(l.surface->BuildNavMesh());
  float open = 0;
  ASSERT_TRUE(nav.PathLength(l.start, l.goal, open));
  EXPECT_NEAR(open, 14.0f, 0.2f);
  Vec3 onTop;
  EXPECT_FALSE(nav.SamplePosition(Vec3(3, 1, 10), Vec3(0.2f, 0.3f, 0.2f), onTop)) << "not walkable on the crate";

  Object* o = Object::Create("Walker");
  o->GetTransform().SetPosition(l.start);
  auto* agent = o->AddComponent<NavAgent>();
  ASSERT_TRUE(agent->IsOnNavMesh());
  engine::DestroyImmediate(&l.surface->GameObject());
  EXPECT_FALSE(nav.HasMesh());
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(l.goal)) << "kept for later";
  // A new level's surface places the waiting agent and its destination.
  auto* second = Object::Create("Surface 2")->AddComponent<NavSurface>();
  ASSERT_TRUE(second->BuildNavMesh());
  EXPECT_TRUE(agent->IsOnNavMesh());
  h.Seconds(6);
  EXPECT_LT(glm::distance(o->GetTransform().Position(), l.goal), 0.2f);
}

// Data made ahead installs the very mesh a build makes, but only for the
// geometry it was made from: after the wall moved, or when it is not
// navigation data at all, the mesh is built (and the path goes the new way).
TEST(NavTest, DataMadeAheadGivesTheSameMeshOnlyForTheSameLevel) {
  Harness h;
  engine::LogCapture log;
  Level l = BuildLevel();
  auto& nav = h.Rt().GetSystem<engine::NavWorld>();
  ASSERT_TRUE(l.surface->BuildNavMesh());
  const std::vector<unsigned char> made = nav.Baked();
  ASSERT_FALSE(made.empty());
  float fresh = 0;
  ASSERT_TRUE(nav.PathLength(l.start, l.goal, fresh));

  l.surface->baked = made;
  ASSERT_TRUE(l.surface->BuildNavMesh());
  EXPECT_EQ(nav.Baked(), made);
  float installed = 0;
  ASSERT_TRUE(nav.PathLength(l.start, l.goal, installed));
  EXPECT_EQ(installed, fresh);

  std::vector<unsigned char> garbage = made;
  garbage[0] ^= 0xff;
  l.surface->baked = garbage;
  ASSERT_TRUE(l.surface->BuildNavMesh());
  EXPECT_EQ(nav.Baked(), made) << "not navigation data: built, and the same as before";

  l.wall->GetTransform().SetPosition(Vec3(1.5f, 1, 10));  // the gap now at x -6..-3, on the walker's side
  l.surface->baked = made;
  ASSERT_TRUE(l.surface->BuildNavMesh());
  EXPECT_NE(nav.Baked(), made);
  float moved = 0;
  ASSERT_TRUE(nav.PathLength(l.start, l.goal, moved));
  EXPECT_LT(moved, fresh - 2) << "the old wall's way round is not used";
}

TEST(NavTest, SmallMovesOfTheDestinationKeepThePath) {
  // A chaser sets its destination to its target every frame: a target that
  // moved a little keeps the planned path (nothing pending), one that moved
  // far needs a new search.
  struct Case {
    Vec3 move;
    bool pending;
  };
  for (const Case c : {Case{Vec3(0.05f, 0, 0.05f), false}, Case{Vec3(0, 0, -8), true}}) {
    SCOPED_TRACE(::testing::Message() << "move " << c.move.z);
    Harness h;
    Level l = BuildLevel();
    ASSERT_TRUE(l.surface->BuildNavMesh());
    Object* o = Object::Create("Chaser");
    o->GetTransform().SetPosition(l.start);
    auto* agent = o->AddComponent<NavAgent>();
    agent->SetDestination(l.goal);
    h.Frames(2);
    ASSERT_FALSE(agent->PathPending());
    const float before = agent->RemainingDistance();
    ASSERT_TRUE(agent->SetDestination(l.goal + c.move));
    EXPECT_EQ(agent->PathPending(), c.pending);
    if (!c.pending) {
      EXPECT_NEAR(agent->RemainingDistance(), before, 0.2f);
      EXPECT_LT(glm::distance(agent->Destination(), l.goal + c.move), 1e-5f);
    }
    h.Frames(2);
    EXPECT_FALSE(agent->PathPending());
  }
}

// An empty level is a valid one: nothing to walk on is said, not an error.
TEST(NavTest, NothingToBuildFromBuildsNoMeshWithAWarning) {
  Harness h;
  engine::LogCapture log;
  auto* surface = Object::Create("Surface")->AddComponent<NavSurface>();
  Box("Actor only", Vec3(0, 0, 0), Vec3(10, 1, 10), engine::Layers::Actor);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no walkable geometry"));
  EXPECT_FALSE(h.Rt().GetSystem<engine::NavWorld>().HasMesh());
}

// Floors a heightfield cannot hold, found by fuzzing the stage, are refused
// with a warning: one far larger than a level (it asked Recast for terabytes)
// and one thinner than a cell (a heightfield of no cells, written past).
TEST(NavTest, GeometryTooLargeForAHeightfieldIsRefusedWithAWarning) {
  Harness h;
  engine::LogCapture log;
  auto* surface = Object::Create("Surface")->AddComponent<NavSurface>();
  Object* huge = Box("Huge floor", Vec3(0, -0.5f, 0), Vec3(1e7f, 1, 10), engine::Layers::Default);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cells"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_FALSE(h.Rt().GetSystem<engine::NavWorld>().HasMesh());

  log.Clear();
  h.Rt().DestroyImmediate(huge);
  Box("Thin floor", Vec3(0, -0.5f, 30000), Vec3(1e-6f, 1e-6f, 1e-6f), engine::Layers::Default);
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no walkable geometry"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
