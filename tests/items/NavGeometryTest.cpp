#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "items/Ground.h"
#include "items/WallHorizontal.h"
#include "items/WallVertical.h"

using engine::Vec3;
using namespace items_test;

namespace {

class NavGeometryTest : public ItemsFixture {};

// A 12 x 12 floor (x -6..6, z -6..6) with a horizontal wall across it at z = 0
// from x -6 to 3, and a vertical wall standing at x = -3 from z = 2 back.
TEST_F(NavGeometryTest, TheFloorIsWalkableAndTheWallsAreObstacles) {
  engine::LogCapture log;
  Spawn<Ombrel::Items::Ground>("Ground", R"({"size":{"x":12,"y":12}})", Vec3(-6, 0, -6));
  Spawn<Ombrel::Items::WallHorizontal>("WallHorizontal", R"({"size":9})", Vec3(-1.5f, 0, 0));
  Spawn<Ombrel::Items::WallVertical>("WallVertical", R"({"size":2})", Vec3(-3, 0, 2));
  h.Frame();
  auto* surface = h.Rt().CreateObject("Surface")->AddComponent<engine::NavSurface>();
  // A thin agent, so the tops of the 1-unit-thick walls would survive the
  // erosion if they counted as floor.
  surface->settings.agentRadius = 0.1f;
  ASSERT_TRUE(surface->BuildNavMesh());
  auto& nav = h.Rt().GetSystem<engine::NavWorld>();

  struct Probe {
    const char* name;
    Vec3 at;
    bool walkable;
  };
  const Probe probes[] = {
      {"open floor", Vec3(4, 0, -4), true},
      {"floor behind the wall", Vec3(-5, 0, 4), true},
      {"on the horizontal wall", Vec3(-2, 2, 0), false},
      {"on the vertical wall", Vec3(-3, 2, 4), false},
      {"on a boundary wall", Vec3(0, 5, 6.5f), false},
      {"outside the floor", Vec3(0, 0, -8), false},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    Vec3 out;
    EXPECT_EQ(nav.SamplePosition(p.at, Vec3(0.2f, 0.3f, 0.2f), out), p.walkable);
  }

  // The way from the front to the back leads round the horizontal wall's end.
  float length = 0;
  ASSERT_TRUE(nav.PathLength(Vec3(-4, 0, -3), Vec3(-4, 0, 1.5f), length));
  EXPECT_GT(length, 14.0f) << "straight through would be 4.5";
}

}  // namespace
