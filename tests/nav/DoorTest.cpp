/*
 * Checks that a door's obstacle shuts and frees the doorway in a navigation mesh that is built
 * only once. Each test makes the same small level, builds the mesh, then changes only the door or
 * its obstacle. The first asks for paths directly, the second watches agents already walking. Both
 * compare the build id at the end with the one taken after the build, which would show a hidden
 * rebuild.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "NavFixture.h"
#include "support/Harness.h"

using engine::NavAgent;
using engine::NavObstacle;
using engine::NavWorld;
using engine::Object;
using engine::Vec3;
using testing_support::Harness;
using nav_test::Box;

namespace {

// A 12 x 20 floor (x -6..6, z 0..20) cut across at z = 10 by a wall with a
// doorway 2 wide at x -1..1, and a door in it: a solid leaf and its
// obstacle, closed unless told.
struct DoorLevel {
  // Plain pointers into the running level: once the door is destroyed, neither door nor obstacle
  // may be used.
  Object* door;
  NavObstacle* obstacle;
  engine::NavSurface* surface;
};

// Places the geometry but does not build the mesh; the caller does that, after creating its
// Harness.
DoorLevel BuildDoorLevel(bool closed) {
  DoorLevel l{};
  // Centred half a unit down with height 1, so the top of the floor is at y = 0.
  Box("Floor", Vec3(0, -0.5f, 10), Vec3(12, 1, 20));
  // 5 wide and centred at x -3.5, it spans -6..-1; its twin spans 1..6. Both reach the floor's
  // edges, so the doorway is the only way across.
  Box("Wall west", Vec3(-3.5f, 1, 10), Vec3(5, 2, 0.5f));
  Box("Wall east", Vec3(3.5f, 1, 10), Vec3(5, 2, 0.5f));
  l.door = Box("Door", Vec3(0, 1, 10), Vec3(2, 2, 0.3f));
  l.obstacle = l.door->AddComponent<NavObstacle>();
  l.obstacle->size = Vec3(2, 2, 0.3f);
  l.obstacle->SetBlocking(closed);
  l.surface = Object::Create("Surface")->AddComponent<engine::NavSurface>();
  return l;
}

// Both at x = 0, in line with the doorway: the open path runs straight from z 2 to z 18, 16 units.
const Vec3 kSouth(0, 0, 2), kNorth(0, 0, 18);

TEST(NavDoorTest, AClosedDoorBlocksNewPathsUntilItOpensWithoutARebuild) {
  struct Way {
    std::string name;
    std::function<void(DoorLevel&)> open;
    std::function<void(DoorLevel&)> close;  // none once the door is gone
  };
  const std::vector<Way> ways = {
      {"unblocked", [](DoorLevel& l) { l.obstacle->SetBlocking(false); },
       [](DoorLevel& l) { l.obstacle->SetBlocking(true); }},
      {"obstacle disabled", [](DoorLevel& l) { l.obstacle->SetEnabled(false); },
       [](DoorLevel& l) { l.obstacle->SetEnabled(true); }},
      {"door deactivated", [](DoorLevel& l) { l.door->SetActive(false); }, [](DoorLevel& l) { l.door->SetActive(true); }},
      {"door destroyed", [](DoorLevel& l) { engine::DestroyImmediate(l.door); }, nullptr},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // A fresh Harness for each way, so a destroyed or disabled door does not carry over to the
    // next.
    Harness h;
    DoorLevel l = BuildDoorLevel(true);
    // Built with the door shut and its leaf solid: the doorway is still floor.
    ASSERT_TRUE(l.surface->BuildNavMesh());
    NavWorld& nav = h.Rt().GetSystem<NavWorld>();
    const int build = nav.BuildId();
    float length = 0;
    EXPECT_FALSE(nav.PathLength(kSouth, kNorth, length)) << "closed";
    Vec3 onMesh;
    // A reach of 0.1 in z stays inside the obstacle's half depth of 0.15, so floor beside the door
    // cannot answer for it.
    EXPECT_FALSE(nav.SamplePosition(Vec3(0, 0, 10), Vec3(0.1f, 1, 0.1f), onMesh)) << "no standing in a closed door";

    way.open(l);
    ASSERT_TRUE(nav.PathLength(kSouth, kNorth, length));
    EXPECT_NEAR(length, 16.0f, 0.3f) << "straight through";
    EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0, 10), Vec3(0.1f, 1, 0.1f), onMesh));
    if (way.close) {
      way.close(l);
      EXPECT_FALSE(nav.PathLength(kSouth, kNorth, length)) << "closed again";
    }
    EXPECT_EQ(nav.BuildId(), build) << "nothing was rebuilt";
  }
}

TEST(NavDoorTest, AgentsCrossingTheDoorwayKeepTheirWayWhileTheDoorClosesAndReopens) {
  Harness h;
  DoorLevel l = BuildDoorLevel(false);
  ASSERT_TRUE(l.surface->BuildNavMesh());
  NavWorld& nav = h.Rt().GetSystem<NavWorld>();
  const int build = nav.BuildId();
  struct Walker {
    NavAgent* agent;
    Vec3 goal;
    bool southAtClosing = false;
  };
  std::vector<Walker> walkers;
  const auto walker = [&](const Vec3& from, const Vec3& to) {
    Object* o = Object::Create("Walker");
    o->GetTransform().SetPosition(from);
    auto* a = o->AddComponent<NavAgent>();
    ASSERT_TRUE(a->SetDestination(to));
    walkers.push_back({a, to});
  };
  // Three walk north and two south, so the door is tested from both sides.
  walker(Vec3(-3, 0, 2), Vec3(-3, 0, 18));
  walker(Vec3(0, 0, 3), Vec3(1, 0, 17));
  walker(Vec3(3, 0, 2), Vec3(3, 0, 18));
  walker(Vec3(-2, 0, 18), Vec3(-2, 0, 2));
  walker(Vec3(2, 0, 17), Vec3(4, 0, 3));
  h.Seconds(1.2f);  // on their way, none at the door yet
  for (Walker& w : walkers) {
    const float z = w.agent->GetTransform().Position().z;
    // The side is noted only for agents clear of the door; one standing in it would make the
    // crossing check below meaningless.
    ASSERT_GT(std::abs(z - 10.0f), 1.5f);
    w.southAtClosing = z < 10.0f;
  }

  l.obstacle->SetBlocking(true);
  // Checked after each frame, not just at the end, so an agent that slipped through and came back
  // would be caught too.
  for (int frame = 0; frame < 60 * 4; ++frame) {
    h.Frame();
    for (const Walker& w : walkers) {
      const float z = w.agent->GetTransform().Position().z;
      ASSERT_EQ(z < 10.0f, w.southAtClosing) << "frame " << frame << ": through the closed door";
    }
  }
  for (const Walker& w : walkers) {
    EXPECT_EQ(w.agent->Destination(), w.goal) << "destinations kept";
    EXPECT_TRUE(w.agent->HasPath());
    // They came up to the door and wait there.
    EXPECT_LT(std::abs(w.agent->GetTransform().Position().z - 10.0f), 3.5f);
  }

  // No destination is set again here: the agents must go on by themselves with the ones they kept.
  l.obstacle->SetBlocking(false);
  h.Seconds(10);
  for (const Walker& w : walkers) {
    const Vec3 p = w.agent->GetTransform().Position();
    // Measured on the ground plane only; height does not count.
    EXPECT_LT(glm::length(Vec3(p.x - w.goal.x, 0, p.z - w.goal.z)), 0.3f) << "reached " << w.goal.x << "," << w.goal.z;
  }
  EXPECT_EQ(nav.BuildId(), build);
}

}  // namespace
