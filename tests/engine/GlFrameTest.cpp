#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Window.h"
#include "engine/render/SplashRenderer.h"

namespace {

TEST(GlFrameTest, SplashFrameHasItsColoursWhereExpected) {
  engine::Window window;
  std::string error;
  ASSERT_TRUE(window.Create(120, 200, "test", /*offscreen=*/true, &error)) << error;
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  ASSERT_EQ(w, 120);
  ASSERT_EQ(h, 200);
  engine::SplashRenderer splash;
  splash.Draw(w, h, 0.0f);
  std::vector<uint8_t> px;
  ASSERT_TRUE(window.ReadPixels(w, h, px));
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
  const uint8_t* corner = at(2, 2);
  EXPECT_NEAR(corner[0], 28, 2);  // the dark field
  EXPECT_NEAR(corner[1], 33, 2);
  EXPECT_NEAR(corner[2], 46, 2);
  const uint8_t* centre = at(w / 2, h / 2);
  EXPECT_GT(centre[0], 230);  // the orange square
  EXPECT_GT(centre[1], 150);
  EXPECT_LT(centre[2], 60);
}

}  // namespace
