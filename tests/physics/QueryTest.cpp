/*
 * Checks the physics queries (ray casts, sphere casts and sphere overlaps) against scenes whose
 * hit distances can be worked out by hand. Most tests share a fixture that lays out a row of
 * colliders along +x and sends one ray down it, then run tables of mask, trigger setting and
 * reach, and compare the names found with the expected set. Shape tests build one collider at a
 * time and compare distance, point and normal with the geometry. The last tests move, disable or
 * reparent objects and query again straight away, so a query has to reflect the current transforms
 * without a step in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <set>
#include <string>

#include "PhysicsFixture.h"

using engine::Collider;
using engine::Layers;
using engine::LayerMask;
using engine::Object;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RayHit;
using engine::Vec3;
using testing_support::Harness;
using namespace physics_test;

namespace {

using Names = std::set<std::string>;

// Boxes one unit wide along +x at x = 3, 6, 9, 12, and a body on the
// "Actor" layer at x = 15:
//   Wall (Default), Zone (Default, trigger), Crate (Actor), Hidden (Ignore
//   Raycast), Guard (Actor, with a body)
// plus Aside, a Default box next to the line (z = 1.2), reached only by a fat
// sphere.
class QueryTest : public ::testing::Test {
 protected:
  // Runs after the Harness member is constructed and before each test body, so every test starts
  // from a new row. With unit boxes the near faces lie at x = 2.5, 5.5, 8.5 and 11.5.
  void SetUp() override {
    Box("Wall", Vec3(3, 0, 0), Vec3(1));
    Box("Zone", Vec3(6, 0, 0), Vec3(1), Layers::Default, true);
    Box("Crate", Vec3(9, 0, 0), Vec3(1), Layers::Actor);
    Box("Hidden", Vec3(12, 0, 0), Vec3(1), Layers::IgnoreRaycast);
    // Character takes the position of the feet and lifts the capsule centre by 0.9, so feet at y =
    // -0.9 put the centre on the ray's line at y = 0.
    Object* guard = Character("Guard", Vec3(15, -0.9f, 0));
    // Without gravity Guard would stay on the line even if a test ran frames.
    guard->GetComponent<engine::RigidBody>()->SetUseGravity(false);
    Box("Aside", Vec3(6, 0, 1.2f), Vec3(1));
  }
  // Reads the first n entries only, so n must not exceed what the query wrote. The set drops order
  // and merges repeated names, so comparisons made through it say nothing about either.
  static Names NamesOf(const RayHit* hits, int n) {
    Names out;
    for (int i = 0; i < n; ++i) out.insert(hits[i].collider->GameObject().Name());
    return out;
  }
  Harness h;
  // Starting at x = 0 with a unit direction along +x makes a hit's distance equal to its x
  // coordinate.
  const engine::Ray ray{Vec3(0, 0, 0), Vec3(1, 0, 0)};
};

TEST_F(QueryTest, RaycastAllByMaskAndTriggerSetting) {
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    Names expected;
  };
  // The UseGlobal row expects Zone, so it depends on the global setting letting queries hit
  // triggers. The row with reach 8 keeps Wall (2.5) and Zone (5.5) but not Crate, whose face is at
  // 8.5. The inverted mask drops the two named layers and leaves Default.
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100, {"Wall", "Zone", "Crate", "Guard"}},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, {"Wall", "Crate", "Guard"}},
      {Physics::AllLayers, QueryTriggerInteraction::Collide, 100, {"Wall", "Zone", "Crate", "Hidden", "Guard"}},
      {LayerMask::GetMask({"Actor"}), QueryTriggerInteraction::Collide, 100, {"Crate", "Guard"}},
      {LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, 100, {"Wall"}},
      {~LayerMask::GetMask({"Actor", "Ignore Raycast"}), QueryTriggerInteraction::Collide, 100, {"Wall", "Zone"}},
      {Physics::AllLayers, QueryTriggerInteraction::Collide, 8, {"Wall", "Zone"}},
      {LayerMask::Nothing, QueryTriggerInteraction::Collide, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
    // Sixteen slots are more than the five colliders on the line, so the buffer never cuts a
    // result short here.
    RayHit hits[16];
    const int n = Physics::RaycastAll(ray, hits, 16, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(NamesOf(hits, n), c.expected);
    for (int i = 0; i < n; ++i) {
      // Each hit is on the near face of its box, at its distance.
      const float nearFace = hits[i].collider->GameObject().GetTransform().Position().x - 0.5f;
      // Guard is a capsule of radius 0.4, not a unit box, so its surface is met at 14.6 where the
      // box formula would give 14.5.
      const float expectedFace = hits[i].collider->GameObject().Name() == "Guard" ? 15 - 0.4f : nearFace;
      EXPECT_NEAR(hits[i].distance, expectedFace, 0.02f);
      EXPECT_NEAR(hits[i].point.x, hits[i].distance, 1e-3f);
      EXPECT_NEAR(hits[i].normal.x, -1.0f, 0.02f);
    }
  }
}

TEST_F(QueryTest, BufferLimitsTheHitsAndTheGlobalTriggerSetting) {
  RayHit hits[2];
  // Four solid colliders and a trigger are on the line, so two slots must fill up and the count
  // stops at the capacity. Which two are kept is not checked.
  EXPECT_EQ(Physics::RaycastAll(ray, hits, 2, 100, Physics::AllLayers), 2);
  EXPECT_EQ(Physics::RaycastAll(ray, hits, 0, 100, Physics::AllLayers), 0);
  RayHit all[8];
  Physics::SetQueriesHitTriggers(false);
  const Names withoutTriggers = NamesOf(all, Physics::RaycastAll(ray, all, 8, 100, Physics::AllLayers));
  // Set back before the check below, because other tests count on triggers being found under the
  // global setting.
  Physics::SetQueriesHitTriggers(true);
  EXPECT_EQ(withoutTriggers, (Names{"Wall", "Crate", "Hidden", "Guard"}));
}

TEST_F(QueryTest, ClosestRaycastSkipsWhatTheFilterExcludes) {
  struct Case {
    int mask;
    QueryTriggerInteraction triggers;
    const char* first;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "Wall", 2.5f},
      {LayerMask::GetMask({"Actor", "Default"}), QueryTriggerInteraction::Ignore, "Wall", 2.5f},
      {LayerMask::GetMask({"Actor"}), QueryTriggerInteraction::Ignore, "Crate", 8.5f},
      {LayerMask::GetMask({"Ignore Raycast"}), QueryTriggerInteraction::Ignore, "Hidden", 11.5f},
      {LayerMask::Nothing, QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first ? c.first : "none");
    RayHit hit;
    const bool found = Physics::Raycast(ray, &hit, 100, c.mask, c.triggers);
    // An assertion that stops the test, since the lines below read hit.collider, which needs a
    // real hit.
    ASSERT_EQ(found, c.first != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->GameObject().Name(), c.first);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
  }
  // Hits on the body report it.
  RayHit hit;
  // Crosses the row at x = 15 from z = -5, so only Guard is in the way, about 4.6 along the ray.
  ASSERT_TRUE(Physics::Raycast({Vec3(15, 0, -5), Vec3(0, 0, 1)}, &hit, 10, LayerMask::GetMask({"Actor"})));
  EXPECT_EQ(hit.collider->GameObject().Name(), "Guard");
  EXPECT_NE(hit.rigidbody, nullptr);
  // A ray that starts inside a collider does not hit that one.
  ASSERT_TRUE(Physics::Raycast({Vec3(3, 0, 0), Vec3(1, 0, 0)}, &hit, 100, Physics::AllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->GameObject().Name(), "Zone");
  // From Wall's centre at x = 3 to Zone's near face at 5.5 is 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  // Too short a ray finds nothing.
  EXPECT_FALSE(Physics::Raycast(ray, &hit, 2.0f));
}

TEST_F(QueryTest, SphereCastAllReachesBesideTheLine) {
  struct Case {
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    Names expected;
  };
  // Aside spans z = 0.7 to 1.7, so a sphere of radius 0.1 on the line passes it while one of
  // radius 0.8 touches it.
  const Case cases[] = {
      {0.1f, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, {"Wall"}},
      {0.8f, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore, {"Wall", "Aside"}},
      {0.8f, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Collide, {"Wall", "Zone", "Aside"}},
      {0.8f, LayerMask::GetMask({"Actor"}), QueryTriggerInteraction::Collide, {"Crate", "Guard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " mask " << c.mask);
    RayHit hits[8];
    const int n = Physics::SphereCastAll(ray, c.radius, hits, 8, 100, c.mask, c.triggers);
    EXPECT_EQ(NamesOf(hits, n), c.expected);
    for (int i = 0; i < n; ++i) {
      if (hits[i].collider->GameObject().Name() == "Wall") {
        // The distance is how far the sphere's centre travels until first contact, which is one
        // radius short of the face: 2.5 - 0.8 = 1.7.
        EXPECT_NEAR(hits[i].distance, 2.5f - c.radius, 0.05f);
      }
    }
  }
  // A sphere that starts inside a collider reports it at distance 0.
  RayHit hits[4];
  const int n = Physics::SphereCastAll({Vec3(3, 0, 0), Vec3(0, 0, 1)}, 0.2f, hits, 4, 5, LayerMask::GetMask({"Default"}));
  // Must stop on failure, because hits[0] is read next and would hold no result if nothing was
  // found.
  ASSERT_EQ(NamesOf(hits, n), Names{"Wall"});
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
}

TEST_F(QueryTest, OverlapSphereByMaskAndTriggers) {
  struct Case {
    Vec3 center;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    Names expected;
  };
  // At x = 7.5 the faces of Zone (6.5) and Crate (8.5) are each 1.0 away, so radius 1.2 reaches
  // both and 0.9 neither. Aside stays out narrowly: its nearest edge is sqrt(1 + 0.49), about
  // 1.22, away. A sphere wholly inside a box counts as overlapping, as the first row shows.
  const Case cases[] = {
      {Vec3(6, 0, 0), 0.2f, Physics::AllLayers, QueryTriggerInteraction::Collide, {"Zone"}},
      {Vec3(6, 0, 0), 0.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore, {}},
      {Vec3(6, 0, 0.6f), 0.3f, Physics::AllLayers, QueryTriggerInteraction::Collide, {"Zone", "Aside"}},
      {Vec3(7.5f, 0, 0), 1.2f, Physics::AllLayers, QueryTriggerInteraction::Collide, {"Zone", "Crate"}},
      {Vec3(7.5f, 0, 0), 1.2f, LayerMask::GetMask({"Actor"}), QueryTriggerInteraction::Collide, {"Crate"}},
      {Vec3(7.5f, 0, 0), 0.9f, Physics::AllLayers, QueryTriggerInteraction::Collide, {}},
      {Vec3(12, 0, 0), 20, LayerMask::GetMask({"Actor"}), QueryTriggerInteraction::Collide, {"Crate", "Guard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.center.x << "," << c.center.z << " r " << c.radius);
    Collider* found[8];
    const int n = Physics::OverlapSphere(c.center, c.radius, found, 8, c.mask, c.triggers);
    Names names;
    for (int i = 0; i < n; ++i) names.insert(found[i]->GameObject().Name());
    EXPECT_EQ(names, c.expected);
    // The set merges equal names, so its size matches n only if no collider was returned twice.
    EXPECT_EQ(int(names.size()), n) << "one entry per collider";
  }
}

TEST(QueryShapes, RaysHitEachShapeOnItsSurface) {
  // Each shape alone at (0, 0, 10), hit by rays along +z from z = 0.
  struct Case {
    const char* name;
    std::function<void(Object&)> make;
    Vec3 rayStart;
    float distance;  // negative: no hit
    // Vec3(0) means the normal is not compared, as on a box edge, where two faces meet and neither
    // normal is the one right answer.
    Vec3 normal;
  };
  const float s45 = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"box turned 45 degrees hit on its edge",
       [](Object& o) {
         // Half the diagonal of a 2 by 2 square is sqrt(2), so the edge facing the ray is at 10 -
         // 1.414 = 8.586.
         o.GetTransform().SetRotation(engine::math::Euler(0, 45, 0));
         o.AddComponent<engine::BoxCollider>()->SetSize(Vec3(2));
       },
       Vec3(0, 0, 0), 10 - std::sqrt(2.0f), Vec3(0)},
      {"box turned 45 degrees hit on a face",
       [](Object& o) {
         // Half a unit to the side, the 45 degree face lies 0.5 further back than the edge: 8.586
         // + 0.5 = 9.086.
         o.GetTransform().SetRotation(engine::math::Euler(0, 45, 0));
         o.AddComponent<engine::BoxCollider>()->SetSize(Vec3(2));
       },
       Vec3(0.5f, 0, 0), 10 - std::sqrt(2.0f) + 0.5f, Vec3(s45, 0, -s45)},
      {"scaled box", [](Object& o) {
         // The collider keeps its default size; scaled by 4 along z it reaches 2 towards the ray,
         // which gives 10 - 2 = 8.
         o.GetTransform().SetLocalScale(Vec3(1, 1, 4));
         o.AddComponent<engine::BoxCollider>();
       },
       Vec3(0, 0, 0), 8, Vec3(0, 0, -1)},
      {"sphere off centre",
       [](Object& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(1); }, Vec3(0.6f, 0, 0), 10 - 0.8f,
       Vec3(0.6f, 0, -0.8f)},
      {"sphere missed", [](Object& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(1); }, Vec3(1.1f, 0, 0),
       -1, Vec3(0)},
      {"upright capsule side",
       [](Object& o) {
         // The height includes both caps, so the straight part runs 1.5 - 0.5 = 1.0 up and down
         // from the centre, and a ray at y = 0.9 still meets the side.
         auto* c = o.AddComponent<engine::CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
       },
       Vec3(0, 0.9f, 0), 9.5f, Vec3(0, 0, -1)},
      {"upright capsule top cap",
       [](Object& o) {
         // At y = 1.3 the ray is 0.3 above the cap's centre at 1.0, so the surface is sqrt(0.25 -
         // 0.09) = 0.4 in front of it. Dividing by the radius gives the normal (0, 0.6, -0.8).
         auto* c = o.AddComponent<engine::CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
       },
       Vec3(0, 1.3f, 0), 10 - 0.4f, Vec3(0, 0.6f, -0.8f)},
      {"capsule along z, hit on its end",
       [](Object& o) {
         auto* c = o.AddComponent<engine::CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3);
         // Direction 2 lays the long axis along z, so the tip is half the height in front of the
         // centre: 10 - 1.5 = 8.5.
         c->SetDirection(2);
       },
       Vec3(0, 0, 0), 8.5f, Vec3(0, 0, -1)},
      {"ray starting inside", [](Object& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(20); },
       Vec3(0, 0, 0), -1, Vec3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One Harness per case, because the expected results, above all the misses, need no earlier
    // shape on the ray.
    Harness h;
    Object* o = Object::Create(c.name);
    o->GetTransform().SetPosition(Vec3(0, 0, 10));
    c.make(*o);
    RayHit hit;
    const bool found = Physics::Raycast({c.rayStart, Vec3(0, 0, 1)}, &hit, 100);
    ASSERT_EQ(found, c.distance >= 0);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, c.rayStart + Vec3(0, 0, c.distance)), 0, 1e-3f);
    if (c.normal != Vec3(0)) {
      EXPECT_LT(glm::distance(hit.normal, c.normal), 1e-3f);
    }
  }
}

TEST_F(QueryTest, QueriesSeeCollidersMovedOrDisabledSinceTheLastStep) {
  RayHit hit;
  // Nothing has stepped yet: the boxes are found where they were placed.
  ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore));
  // Keeps the object itself, since hit is overwritten by the next query. The mask and trigger
  // setting make it Wall.
  Object* first = &hit.collider->GameObject();
  first->GetTransform().SetPosition(Vec3(1.5f, 0, 0));
  ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, LayerMask::GetMask({"Default"}), QueryTriggerInteraction::Ignore));
  // The moved box has its near face at 1.5 - 0.5 = 1.0; no frame has run since the move.
  EXPECT_NEAR(hit.distance, 1.0f, 0.02f);
  first->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  // With Wall inactive and the trigger Zone ignored, Crate is the next on the line.
  EXPECT_EQ(hit.collider->GameObject().Name(), "Crate");
}

TEST(QueryFollow, ColliderReParentedUnderAnotherParentIsFoundWhereItNowIs) {
  Harness h;
  // Two parents changed a different number of times; the child keeps its
  // local pose when it moves from one to the other.
  Object* first = Object::Create("First");
  Object* second = Object::Create("Second");
  // First gets five changes and Second four. A check that only added up changes along the parent
  // chain could come out equal after the reparenting, which itself changes the child.
  for (int i = 0; i < 5; ++i) first->GetTransform().SetPosition(Vec3(0, 0, float(i)));
  for (int i = 1; i <= 4; ++i) second->GetTransform().SetPosition(Vec3(20, 0, float(i)));  // both end at z = 4
  Object* child = Box("Child", Vec3(0), Vec3(1));
  // Passing false keeps the local position, which is zero, so the child sits exactly at its
  // parent's position.
  child->GetTransform().SetParent(&first->GetTransform(), false);
  // Looks straight down from y = 10 to y = -10 at z = 4, where both parents end, so x alone tells
  // which parent the child follows. The parents have no collider and cannot be hit.
  const auto hitAt = [](float x) {
    RayHit hit;
    return Physics::Raycast({Vec3(x, 10, 4), Vec3(0, -1, 0)}, &hit, 20) ? &hit.collider->GameObject() : nullptr;
  };
  ASSERT_EQ(hitAt(0), child);
  h.Frame();
  child->GetTransform().SetParent(&second->GetTransform(), false);
  // Asked before the next frame, so the query itself has to notice the new parent.
  EXPECT_EQ(hitAt(0), nullptr) << "left behind where it was";
  EXPECT_EQ(hitAt(20), child);
  h.Frame();
  EXPECT_EQ(hitAt(20), child);
  // And a move of the new parent between two queries of one frame.
  second->GetTransform().SetPosition(Vec3(-20, 0, 4));
  // Only the parent was moved, so the child's collider has to follow a change made higher up the
  // hierarchy.
  EXPECT_EQ(hitAt(-20), child);
  EXPECT_EQ(hitAt(20), nullptr);
}

}  // namespace
