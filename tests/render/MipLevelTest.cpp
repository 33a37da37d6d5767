#include <gtest/gtest.h>

#include "engine/render/MipLevel.h"

using namespace engine;

namespace {

// A right triangle of 100 x 100 pixels whose texture coordinates step by
// `perPixel` texels per pixel along x and y (with `swapAxes`, x steps v and
// y steps u).
int LevelFor(Vec2 perPixel, int levels, bool swapAxes = false) {
  const Vec2 screen[3] = {{10, 20}, {110, 20}, {10, 120}};
  Vec2 texels[3];
  for (int k = 0; k < 3; ++k) {
    const Vec2 d = (screen[k] - screen[0]) * perPixel;
    texels[k] = Vec2(5, 7) + (swapAxes ? Vec2(d.y, d.x) : d);
  }
  return MipLevel::ForTriangle(screen, texels, levels);
}

TEST(MipLevel, PicksTheNearestLevelToTheLongerTexelStep) {
  struct Case {
    Vec2 perPixel;
    int levels, level;
  } cases[] = {
      {{0.5f, 0.5f}, 8, 0},     // magnified
      {{1.0f, 1.0f}, 8, 0},     // one texel per pixel
      {{1.41f, 0.2f}, 8, 0},    // just below 2^(1/2): still the base level
      {{1.185f, 1.54f}, 8, 1},  // the floor at 1080 pixels across: the longer step decides
      {{2.0f, 2.0f}, 8, 1},
      {{2.82f, 1.0f}, 8, 1},    // just below 2^(3/2)
      {{2.84f, 1.0f}, 8, 2},
      {{3.08f, 2.37f}, 8, 2},   // the floor at 540 pixels across
      {{-3.08f, 2.37f}, 8, 2},  // mirrored
      {{64.0f, 64.0f}, 4, 3},   // clamped to the last level
      {{4.0f, 4.0f}, 1, 0},     // no mipmaps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelFor(c.perPixel, c.levels), c.level) << c.perPixel.x << " x " << c.perPixel.y;
    EXPECT_EQ(LevelFor(c.perPixel, c.levels, true), c.level) << "turned " << c.perPixel.x << " x " << c.perPixel.y;
  }
}

TEST(MipLevel, ATriangleWithoutAreaHasNoLevel) {
  const Vec2 line[3] = {{0, 0}, {10, 10}, {20, 20}};
  const Vec2 texels[3] = {{0, 0}, {50, 0}, {0, 50}};
  EXPECT_EQ(MipLevel::ForTriangle(line, texels, 8), -1);
  const Vec2 point[3] = {{3, 3}, {3, 3}, {3, 3}};
  EXPECT_EQ(MipLevel::ForTriangle(point, texels, 8), -1);
}

TEST(MipLevel, CountsTheLevelsOfAFullChain) {
  EXPECT_EQ(MipLevel::Count(1, 1), 1);
  EXPECT_EQ(MipLevel::Count(128, 128), 8);
  EXPECT_EQ(MipLevel::Count(4, 64), 7);
  EXPECT_EQ(MipLevel::Count(168, 96), 8);
  EXPECT_EQ(MipLevel::Count(1024, 1), 11);
}

}  // namespace
