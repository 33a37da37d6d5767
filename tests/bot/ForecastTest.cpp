// How far a running level is from what its forecast said.
#include <gtest/gtest.h>

#include <cmath>

#include "MapFixture.h"
#include "bot/Forecast.h"

using bot_test::Pose;
using Ombrel::Bot::Forecast;

// Two scripted watchers, one moving a unit in z per frame and one standing still, are compared
// with given poses in the same order. Place and facing gaps share one scale, and the largest
// decides.
TEST(ForecastTest, DivergenceIsTheWorstWatchersGapInPlaceOrFacing) {
  Forecast f;
  f.frames = 10;
  f.watchers.push_back(bot_test::Watcher(10, [](int frame) { return Pose(1, static_cast<float>(frame), 0); }));
  f.watchers.push_back(bot_test::Watcher(10, [](int) { return Pose(5, 5, 350); }));
  struct Case {
    const char* what;
    Forecast::Pose first, second;
    float want;
  } cases[] = {
      {"as forecast", Pose(1, 4, 0), Pose(5, 5, 350), 0},
      {"half a unit off", Pose(1.5f, 4, 0), Pose(5, 5, 350), 0.5f},
      {"facing 20 degrees off, across north", Pose(1, 4, 0), Pose(5, 5, 10), 1},
      {"the worst of both", Pose(1, 4.2f, 0), Pose(5, 5, 330), 1},
  };
  // At frame 4 the first watcher belongs at z 4. At 0.05 per degree, turning from 350 to 10 is 20
  // degrees and gives 1.
  for (const Case& c : cases)
    EXPECT_NEAR(f.Divergence({c.first, c.second}, 4, 0.05f), c.want, 1e-4f) << c.what;
  Forecast::Pose dead = Pose(1, 4, 0);
  dead.alive = false;
  EXPECT_TRUE(std::isinf(f.Divergence({dead, Pose(5, 5, 350)}, 4, 0.05f))) << "one died that should live";
  // The last of ten frames is 9, where z is also 9.
  EXPECT_EQ(f.PoseAt(0, 50).position.y, 9) << "past the end the last frame holds";
}
