#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/render/SplashRenderer.h"

namespace {

// Through desktop OpenGL and through OpenGL ES, whose shader linking is
// stricter (a uniform both stages declare must agree in precision).
class GlFrameTest : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Api, GlFrameTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGlEs" : "OpenGl"; });

TEST_P(GlFrameTest, SplashFrameHasItsColoursWhereExpected) {
  engine::Window window;
  std::string error;
  ASSERT_TRUE(window.Create(120, 200, "test", /*offscreen=*/true, &error, GetParam())) << error;
  ASSERT_EQ(window.IsEs(), GetParam());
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

// The resident size of this process in bytes.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Nothing shows offscreen frames, so unless each one is waited for they pile
// up in the driver (about 2 GiB after a few seconds). A memory bound, not a
// timing test.
TEST(GlFrameMemoryTest, OffscreenFramesAtFullSizeKeepMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory back, so the resident size measures it instead";
#endif
  engine::Window window;
  std::string error;
  ASSERT_TRUE(window.Create(1080, 1920, "test", /*offscreen=*/true, &error)) << error;
  int w = 0, h = 0;
  window.DrawableSize(w, h);
  engine::SplashRenderer splash;
  auto frame = [&](int i) {
    splash.Draw(w, h, static_cast<float>(i) / 60.0f);
    window.Swap();
  };
  for (int i = 0; i < 30; ++i) frame(i);  // buffers, shaders and driver threads are made
  const size_t before = ResidentBytes();
  for (int i = 0; i < 2000; ++i) frame(i);
  const size_t after = ResidentBytes();
  const double grownMiB = (static_cast<double>(after) - static_cast<double>(before)) / (1024.0 * 1024.0);
  RecordProperty("resident_before_MiB", std::to_string(before / (1024 * 1024)));
  RecordProperty("resident_after_MiB", std::to_string(after / (1024 * 1024)));
  std::printf("resident size: %.1f MiB before, %.1f MiB after 2000 frames of %dx%d\n",
              static_cast<double>(before) / (1024.0 * 1024.0), static_cast<double>(after) / (1024.0 * 1024.0), w,
              h);
  EXPECT_LT(grownMiB, 32.0);
}

}  // namespace
