/*
 * Checks the patrol route item from payload to drawing: three parallel arrays become one list of
 * waypoints and are written back, bad arrays make the whole level fail, and a route knows whether
 * it is closed. Some tests spawn from the template and others use a bare Waypoints, where only its
 * own data matters. The switch for drawing routes is static and so shared by every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "actors/Waypoints.h"
#include "engine/render/LineRenderer.h"
#include "stage/LevelError.h"
#include "stage/LevelWriter.h"
#include "stage/PayloadError.h"

using engine::Vec3;
using Ombrel::Items::Waypoints;

namespace {

class WaypointsTest : public items_test::ItemsFixture {
 protected:
  // The switch outlives the fixture, so it is put back here, where a test that stops early at an
  // ASSERT still resets it.
  void TearDown() override { Waypoints::showRoutes = false; }
  // One level record of the route template with this payload.
  static std::vector<uint8_t> Record(const std::string& payload) {
    std::vector<uint8_t> out;
    Plexa::LevelWriter w(out);
    // The order is the record's format: template name, id, position, rotation, scale, payload. A
    // change to the level format has to be followed here.
    w.WriteString("Waypoints");
    w.WriteString("route_1");
    w.WriteVec3(Vec3(0));
    w.WriteQuatXYZW(engine::Quat(1, 0, 0, 0));
    w.WriteVec3(Vec3(1));
    w.WriteString(payload);
    return out;
  }
};

TEST_F(WaypointsTest, ReadsTheThreeArraysAsOneRouteAndWritesThemBack) {
  const std::string payload =
      R"({"points":[{"x":1,"y":0,"z":2},{"x":5,"y":0,"z":2}],"waitDuration":[1.5,2],"rotationInDegree":[0,90]})";
  auto* w = Spawn<Waypoints>("Waypoints", payload, Vec3(7, 0, 7));
  ASSERT_EQ(w->data.size(), 2u);
  EXPECT_EQ(w->data[0].point, Vec3(1, 0, 2));  // world points, wherever the item stands
  EXPECT_FLOAT_EQ(w->data[0].waitDuration, 1.5f);
  EXPECT_FLOAT_EQ(w->data[1].rotationInDegree, 90);
  // An exact text match, so key order and number format count too: 2 must not come back as 2.0.
  EXPECT_EQ(w->Serialize(), payload);

  // Longer arrays are read only as far as the points go.
  auto* longer = Spawn<Waypoints>(
      "Waypoints", R"({"points":[{"x":1,"y":0,"z":2}],"waitDuration":[3,4,5],"rotationInDegree":[45,0]})");
  ASSERT_EQ(longer->data.size(), 1u);
  EXPECT_EQ(longer->Serialize(), R"({"points":[{"x":1,"y":0,"z":2}],"waitDuration":[3],"rotationInDegree":[45]})");
  // No waypoint at all loads.
  EXPECT_TRUE(Spawn<Waypoints>("Waypoints", R"({"points":[]})")->data.empty());
}

TEST_F(WaypointsTest, MalformedPayloadsFailTheLevel) {
  // A missing points key is refused although an empty list loads. The others have a side array
  // that is too short or absent, or points given as an object instead of an array.
  const char* const bad[] = {
      R"({})",
      R"({"waitDuration":[1],"rotationInDegree":[0]})",
      R"({"points":[{"x":1,"y":0,"z":2},{"x":5,"y":0,"z":2}],"waitDuration":[1],"rotationInDegree":[0,90]})",
      R"({"points":[{"x":1,"y":0,"z":2}],"waitDuration":[1]})",
      R"({"points":{"x":1,"y":0,"z":2},"waitDuration":[1],"rotationInDegree":[0]})",
  };
  for (const char* payload : bad) {
    SCOPED_TRACE(payload);
    // A bare item shows that the payload alone is refused, before the same payload is tried inside
    // a level.
    Waypoints probe;
    EXPECT_THROW(probe.Deserialize(payload), Plexa::PayloadError);
    const auto bytes = Record(payload);
    try {
      stage->Deserialize(&bytes, instantiate);
      ADD_FAILURE() << "the level loaded";
    } catch (const Plexa::LevelError& e) {
      // The payload's error must reach the caller as a level error of the Spawn kind, not as a
      // bare PayloadError.
      EXPECT_EQ(e.GetKind(), Plexa::LevelError::Kind::Spawn);
    }
  }
}

TEST_F(WaypointsTest, ClosedWhenMoreThanTwoPointsEndWhereTheyBegin) {
  struct Case {
    std::vector<Vec3> points;
    bool closed;
  };
  // The ends are compared with a tolerance: 0.000001 apart still closes the route, 0.0001 does
  // not. Two equal points stay open because more than two are needed.
  const Case cases[] = {
      {{Vec3(0), Vec3(4, 0, 0), Vec3(0)}, true},
      {{Vec3(0), Vec3(0)}, false},
      {{Vec3(1, 0, 1), Vec3(4, 0, 0), Vec3(4, 0, 4), Vec3(1, 0, 1.000001f)}, true},
      {{Vec3(1, 0, 1), Vec3(4, 0, 0), Vec3(1.0001f, 0, 1)}, false},
      {{Vec3(0), Vec3(4, 0, 0), Vec3(4, 0, 4)}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    Waypoints w;
    for (const Vec3& p : c.points) w.data.push_back({p, 0, 0});
    EXPECT_EQ(w.IsClosed(), c.closed) << c.points.size() << " points";
  }
}

TEST_F(WaypointsTest, TheRouteIsDrawnForDesignersOnlyWhenAsked) {
  const std::string payload =
      R"({"points":[{"x":1,"y":0,"z":2},{"x":5,"y":0,"z":2},{"x":5,"y":0,"z":6}],"waitDuration":[0,0,0],)"
      R"("rotationInDegree":[0,0,0]})";
  auto* hidden = Spawn<Waypoints>("Waypoints", payload);
  ASSERT_TRUE(hidden->routeLine);
  EXPECT_FALSE(hidden->routeLine->visible);

  // Set before the spawn, as the line is expected to be visible without a frame in between.
  Waypoints::showRoutes = true;
  auto* shown = Spawn<Waypoints>("Waypoints", payload);
  engine::LineRenderer* line = shown->routeLine.Get();
  EXPECT_TRUE(line->visible);
  ASSERT_EQ(line->PositionCount(), 4);  // back to the start: patrols loop
  EXPECT_NEAR(line->GetPosition(1).x, 5, 1e-6f);
  // The third waypoint has z 6, so z 2 here shows that the fourth position is the first point
  // again.
  EXPECT_NEAR(line->GetPosition(3).z, 2, 1e-6f);
  EXPECT_GT(line->GetPosition(0).y, 0);  // above the floor
}

}  // namespace
