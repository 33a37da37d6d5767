/*
 * Checks the pacing of haptic taps, the screen diagonal and the fitting of an orthographic camera
 * to the screen shape. The haptic manager reads the time from a function that returns a member of
 * the fixture, so a test moves time by adding to it. The camera test runs real components on a
 * harness, where enabling the component triggers the fit.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "services/CameraEx.h"
#include "services/HapticManager.h"
#include "support/Harness.h"

using testing_support::Harness;
using Vey::HapticManager;

namespace {

class CountingHaptics : public engine::Haptics {
 public:
  bool Vibrate() override { return ++vibrations, true; }
  bool PerformFeedback() override { return ++taps, true; }
  int vibrations = 0, taps = 0;
};

class HapticManagerTest : public ::testing::Test {
 protected:
  HapticManagerTest() { engine::Haptics::SetCurrent(device); }
  ~HapticManagerTest() override { engine::Haptics::SetCurrent(nullptr); }
  std::shared_ptr<CountingHaptics> device = std::make_shared<CountingHaptics>();
  double now = 10;
  // Declared after now, which its time function reads through this.
  HapticManager haptics{[this] { return now; }};
};

TEST_F(HapticManagerTest, OneTapPerFiftyMilliseconds) {
  EXPECT_TRUE(haptics.Execute(1));
  now += 0.03;
  EXPECT_FALSE(haptics.Execute(1));
  EXPECT_EQ(device->taps, 1);
  // The refused tap did not restart the wait: only 30 ms have passed since it, yet this one goes
  // through.
  now += 0.03;  // 60 ms after the first
  EXPECT_TRUE(haptics.Execute(0.2f));
  EXPECT_EQ(device->taps, 2);
  EXPECT_DOUBLE_EQ(haptics.lastTaptic, now);
}

TEST_F(HapticManagerTest, NoPowerNoTap) {
  for (float power : {0.0f, -1.0f, -0.0f}) EXPECT_FALSE(haptics.Execute(power)) << power;
  EXPECT_EQ(device->taps, 0);
  // A tap refused for lack of power leaves the time of the last tap untouched, so it cannot delay
  // the next real one.
  EXPECT_DOUBLE_EQ(haptics.lastTaptic, 0);
}

TEST(ScreenMetricsTest, DiagonalInInches) {
  // A density of 0 gives 0 inches instead of a division by zero.
  struct Case {
    int w, h;
    float dpi, inches;
  } cases[] = {{1080, 1920, 440, 5.006f}, {1536, 2048, 264, 9.697f}, {540, 960, 0, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(engine::Device::DiagonalInches(c.w, c.h, c.dpi), c.inches, 0.01f) << c.w << "x" << c.h;
}

TEST(CameraExTest, FitsTheViewToTheScreenShape) {
  // The base size is 5 and grows only for screens taller than wide: 9 by 16 gives 5 × 16 / 9 =
  // 8.889.
  struct Case {
    int w, h;
    float size;
  } cases[] = {{9, 16, 8.889f}, {16, 9, 5.0f}, {10, 10, 5.0f}};
  for (const Case& c : cases) {
    Harness h;
    engine::Object* o = h.Rt().CreateObject("Camera");
    // Kept inactive while it is put together, so that the fit runs on activation, when the target
    // size is already set.
    o->SetActive(false);
    auto* cam = o->AddComponent<engine::Camera>();
    cam->SetTargetSize(c.w, c.h);
    auto* fit = o->AddComponent<Vey::CameraEx>();
    o->SetActive(true);
    EXPECT_NEAR(cam->orthographicSize, c.size, 0.001f) << c.w << "x" << c.h;
    // Not followed afterwards; again at the next enable.
    cam->SetTargetSize(16, 9);
    h.Frame();
    EXPECT_NEAR(cam->orthographicSize, c.size, 0.001f);
    fit->SetEnabled(false);
    fit->SetEnabled(true);
    EXPECT_NEAR(cam->orthographicSize, 5.0f, 0.001f);
  }
}

}  // namespace
