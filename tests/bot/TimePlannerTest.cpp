// Routes through space and time around what a forecast says.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MapFixture.h"
#include "bot/Danger.h"
#include "bot/TimePlanner.h"

using bot_test::Box;
using bot_test::Floor;
using bot_test::Pose;
using Ombrel::Bot::Danger;
using Ombrel::Bot::Forecast;
using Ombrel::Bot::LevelMap;
using Ombrel::Bot::TimePlanner;

namespace {

// Every layer's cell is walkable, safe and next to the one before.
void ExpectSound(const TimePlanner::Route& r, const LevelMap& map, const Danger& danger) {
  const Ombrel::Bot::Grid& g = map.Walk();
  for (size_t i = 0; i < r.cells.size(); ++i) {
    const int layer = r.firstLayer + static_cast<int>(i);
    EXPECT_TRUE(map.IsWalkable(r.cells[i])) << "layer " << layer;
    if (i > 0) {
      EXPECT_FALSE(danger.IsUnsafe(r.cells[i], layer)) << "layer " << layer;
      EXPECT_LE(std::abs(g.X(r.cells[i]) - g.X(r.cells[i - 1])), 1) << "layer " << layer;
      EXPECT_LE(std::abs(g.Z(r.cells[i]) - g.Z(r.cells[i - 1])), 1) << "layer " << layer;
    }
  }
}

TimePlanner::Goal At(const LevelMap& map, float x, float z) {
  TimePlanner::Goal goal;
  goal.cells = {map.Walk().IndexAt({x, z})};
  return goal;
}

}  // namespace

TEST(TimePlannerTest, WithNothingWatchingItGoesStraightAtOneCellALayer) {
  const LevelMap map = Floor(4, 20);
  Forecast f;
  f.frames = 600;
  Danger danger(map, f);
  danger.Build();
  const TimePlanner planner(map, danger);
  const int start = map.Walk().IndexAt({2.1f, 1.1f});
  const auto route = planner.Find(start, 3, At(map, 2.1f, 11.1f), 1000);
  ASSERT_TRUE(route);
  EXPECT_EQ(route->firstLayer, 3);
  EXPECT_EQ(route->LastLayer(), 3 + 50);
  ExpectSound(*route, map, danger);
  EXPECT_FALSE(planner.Find(start, 3, At(map, 2.1f, 11.1f), 40)) << "not within the limit";
}

// A guard at the side of a corridor looks across it for the first 3 s,
// then turns to the wall: the route waits short of his cone and goes
// through once he has turned.
TEST(TimePlannerTest, ItWaitsOutAConeAcrossTheWay) {
  const LevelMap map = Floor(6, 20);
  Forecast f;
  f.frames = 600;
  f.watchers.push_back(bot_test::Watcher(600, [](int frame) { return Pose(0.5f, 10, frame < 180 ? 90.0f : 270.0f); }));
  Danger danger(map, f);
  danger.Build();
  const TimePlanner planner(map, danger);
  // 4 units: 2 s at a straight step a layer, had he not to wait.
  const auto route = planner.Find(map.Walk().IndexAt({3, 8}), 0, At(map, 3, 12), 590);
  ASSERT_TRUE(route);
  ExpectSound(*route, map, danger);
  EXPECT_GT(Danger::FrameOf(route->LastLayer()), 180);
  EXPECT_LT(Danger::FrameOf(route->LastLayer()), 180 + 60 * 2) << "and without dawdling";
}

TEST(TimePlannerTest, AGoalBehindAWallOrOneThatCannotBeHeldHasNoRoute) {
  const LevelMap walled = Floor(6, 20, {Box{0, 9, 6, 10}});
  Forecast f;
  f.frames = 300;
  Danger open(walled, f);
  open.Build();
  EXPECT_FALSE(TimePlanner(walled, open).Find(walled.Walk().IndexAt({3, 2}), 0, At(walled, 3, 18), 290));

  // The goal is watched from frame 240 on: reaching it takes about 2 s,
  // so it can be reached but not held for 3 s.
  const LevelMap map = Floor(6, 20);
  f.watchers.push_back(bot_test::Watcher(300, [](int frame) { return Pose(3, 12, 0, frame >= 240); }));
  Danger danger(map, f);
  danger.Build();
  const TimePlanner planner(map, danger);
  TimePlanner::Goal goal = At(map, 3, 14);
  const auto brief = planner.Find(map.Walk().IndexAt({3, 11}), 0, goal, 290);
  ASSERT_TRUE(brief);
  ExpectSound(*brief, map, danger);
  goal.holdLayers = 30;
  EXPECT_FALSE(planner.Find(map.Walk().IndexAt({3, 11}), 0, goal, 290));
  goal.holdLayers = 3;
  goal.accept = [](int, int layer) { return layer >= 25; };
  const auto later = planner.Find(map.Walk().IndexAt({3, 11}), 0, goal, 290);
  ASSERT_TRUE(later);
  EXPECT_EQ(later->ArrivalLayer(3), 25) << "the acceptance decides when";
}
