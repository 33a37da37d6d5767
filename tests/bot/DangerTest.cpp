// Where a forecast's watchers and beams make the floor unsafe, layer by layer.
#include <gtest/gtest.h>

#include <climits>

#include "MapFixture.h"
#include "bot/Danger.h"

using bot_test::Box;
using bot_test::Floor;
using bot_test::Pose;
using Ombrel::Bot::Danger;
using Ombrel::Bot::Forecast;
using Ombrel::Bot::LevelMap;

namespace {

bool Unsafe(const Danger& danger, const LevelMap& map, float x, float z, int frame) {
  return danger.IsUnsafe(map.Walk().IndexAt({x, z}), Danger::LayerAt(frame));
}

}  // namespace

// A guard at (5, 2) looking along +z (60 degrees, 6 units): in front within
// his reach and the margins is unsafe; behind him, beside the cone, past
// the reach and behind a wall is not.
TEST(DangerTest, AConeCoversWhatTheGuardCouldSeeWithMarginsAndNotWhatAWallHides) {
  const LevelMap map = Floor(10, 20, {Box{6.5f, 6, 10, 7}});  // a wall right of his line
  Forecast f;
  f.frames = 60;
  f.watchers.push_back(bot_test::Watcher(60, [](int) { return Pose(5, 2, 0); }));
  Danger danger(map, f);
  danger.Build();
  const Danger::Settings& s = danger.GetSettings();
  const float edge = 2 + 6 + s.playerRadius + s.reachMargin;
  struct Case {
    const char* what;
    float x, z;
    bool unsafe;
  } cases[] = {
      {"straight ahead", 5, 6, true},
      {"at the reach with the body and margin", 5, edge - 0.15f, true},
      {"past it", 5, edge + 0.25f, false},
      {"at the cone's edge", 5 + 4 * 0.5f, 2 + 4 * 0.866f, true},
      {"well outside the opening", 9, 4, false},
      {"right behind him", 5, 1.5f, true},  // touching his body
      {"a step behind him", 5, 1, false},
      {"behind the wall", 8.5f, 7.8f, false},
      {"beside the wall, in plain view", 6, 7.8f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Unsafe(danger, map, c.x, c.z, 30), c.unsafe) << c.what;
}

TEST(DangerTest, TimingCountsWithinTheWindowAndStopsForGoneWatchersAndDarkBeams) {
  const LevelMap map = Floor(10, 20);
  Forecast f;
  f.frames = 240;
  // Looking until frame 120, then away behind him.
  f.watchers.push_back(bot_test::Watcher(240, [](int frame) { return Pose(5, 2, frame < 120 ? 0.0f : 180.0f); }));
  Forecast::Beam beam;
  beam.from = {0, 15};
  beam.to = {10, 15};
  for (int frame = 0; frame < 240; ++frame) beam.lit.push_back(frame >= 60 && frame < 90 ? 1 : 0);
  f.beams.push_back(beam);
  Danger danger(map, f);
  danger.Build();
  const int window = danger.GetSettings().windowFrames;
  EXPECT_TRUE(Unsafe(danger, map, 5, 6, 60));
  EXPECT_TRUE(Unsafe(danger, map, 5, 6, 120 + window - 3)) << "within the window after he turns";
  EXPECT_FALSE(Unsafe(danger, map, 5, 6, 150));
  EXPECT_TRUE(Unsafe(danger, map, 5, 0.5f - 0.4f + 0.4f, 150)) << "his new cone";

  EXPECT_FALSE(Unsafe(danger, map, 5, 15, 30));
  EXPECT_TRUE(Unsafe(danger, map, 5, 15, 60 - window + 3)) << "just before the beam lights";
  EXPECT_TRUE(Unsafe(danger, map, 5, 15.5f, 75)) << "the body's radius and margin";
  EXPECT_FALSE(Unsafe(danger, map, 5, 16.1f, 75));
  EXPECT_FALSE(Unsafe(danger, map, 5, 15, 120));

  // Killed at frame 36: nothing of his counts from there, not even his body.
  danger.Build(0, {36});
  EXPECT_TRUE(Unsafe(danger, map, 5, 6, 12));
  EXPECT_FALSE(Unsafe(danger, map, 5, 6, 60));
  EXPECT_FALSE(Unsafe(danger, map, 5, 2.5f, 60));
  EXPECT_TRUE(Unsafe(danger, map, 5, 15, 75)) << "the beams stay";
}

// A camera sits on its wall: the wall it is mounted in hides nothing.
TEST(DangerTest, ACameraSeesOutOfTheWallItIsMountedIn) {
  const LevelMap map = Floor(10, 20, {Box{0, 0, 10, 1}});
  Forecast f;
  f.frames = 30;
  Forecast::Watcher camera = bot_test::Watcher(30, [](int) { return Pose(5, 0.6f, 0); }, 40, 7);
  camera.kind = Forecast::Kind::Camera;
  camera.killable = false;
  f.watchers.push_back(camera);
  Danger danger(map, f);
  danger.Build();
  EXPECT_TRUE(Unsafe(danger, map, 5, 5, 12));
  EXPECT_FALSE(Unsafe(danger, map, 1, 3, 12));
}
