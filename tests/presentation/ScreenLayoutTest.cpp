/*
 * Checks how the screen size decides the layout, and how a HUD element follows it when the screen
 * turns. The first test hands sizes straight to ScreenLayout::For and compares the returned frame
 * with figures worked out beforehand. The second runs a small canvas in a harness, where a change
 * of engine::Screen reaches the element at the next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "presentation/HudPlacement.h"
#include "presentation/ScreenLayout.h"
#include "support/Harness.h"

namespace {

using Ombrel::HudPlacement;
using Ombrel::ScreenLayout;
using engine::Vec2;

TEST(ScreenLayout, UprightScreensKeepATopBarAndWideOnesSideColumns) {
  struct Case {
    int w, h;
    float banner;
    bool wide;
    // The smaller ratio of the screen to a 1080 by 1920 canvas, or to 1920 by 1080 once the width
    // exceeds the height: 1024x768 gives min(1024/1920, 768/1080) = 0.533. The 1100x1000 row
    // already takes the turned canvas, 1100/1920, though it is not wide, so the two choices switch
    // at different shapes.
    float scale;  // pixels per canvas unit
  } cases[] = {
      {540, 960, 0, false, 0.5f},     {1080, 1920, 0, false, 1},      {1080, 2400, 150, false, 1},
      {1000, 1000, 0, false, 1000.0f / 1920}, {1100, 1000, 0, false, 1100.0f / 1920},
      {1280, 720, 0, true, 720.0f / 1080},    {1024, 768, 50, true, 1024.0f / 1920}, {3840, 1080, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const ScreenLayout::Frame f = ScreenLayout::For(c.w, c.h, 10, c.banner);
    EXPECT_EQ(f.wide, c.wide);
    EXPECT_NEAR(f.canvasScale, c.scale, 1e-5f);
    // The play area: above the banner, below the top bar unless wide.
    const float bar = c.wide ? 0 : ScreenLayout::kTopBarHeight * c.scale;
    EXPECT_FLOAT_EQ(f.play.y, c.banner);
    EXPECT_NEAR(f.play.height, c.h - c.banner - bar, 1e-3f);
    EXPECT_FLOAT_EQ(f.play.width, static_cast<float>(c.w));
    if (c.wide) {
      // The level's column leaves the side columns free.
      const float column = 10 / f.unitsPerPixel;
      EXPECT_GE((c.w - column) * 0.5f, ScreenLayout::kSideColumn * f.canvasScale - 1e-3f);
    }
  }
  EXPECT_EQ(ScreenLayout::For(0, 960, 10).unitsPerPixel, 0) << "no screen, no frame";
}

TEST(HudPlacement, FollowsTheLayoutWhenTheScreenTurns) {
  testing_support::Harness h;
  engine::Screen::Set(540, 960, 0);
  engine::Object* root = h.Rt().CreateObject("Canvas");
  ScreenLayout::ConfigureCanvas(*root->AddComponent<engine::Canvas>());
  engine::Object* o = h.Rt().CreateObject("Title", root);
  auto* image = o->AddComponent<engine::Image>();
  auto* place = o->AddComponent<HudPlacement>();
  place->upright = HudPlacement::Placement::At(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(700, 72), Vec2(0, -24)).Scaled(1);
  // Differs from the upright placement in anchor, size, offset, scale and visibility, so the
  // checks after the turn cannot pass on left-over values.
  place->wide = HudPlacement::Placement::At(Vec2(0, 1), Vec2(0, 1), Vec2(300, 72), Vec2(28, -186)).Scaled(0.5f).Hidden();
  place->Apply();
  const engine::UiRect& r = engine::UiRect::Of(*o);
  EXPECT_EQ(r.anchorMin, Vec2(0.5f, 1));
  EXPECT_EQ(r.sizeDelta, Vec2(700, 72));
  EXPECT_TRUE(image->Enabled());

  engine::Screen::Set(1280, 720, 0);  // the window is turned
  h.Frame();
  EXPECT_EQ(r.anchorMin, Vec2(0, 1));
  EXPECT_EQ(r.anchorMax, Vec2(0, 1));
  EXPECT_EQ(r.anchoredPosition, Vec2(28, -186));
  EXPECT_EQ(o->GetTransform().LocalScale(), engine::Vec3(0.5f, 0.5f, 1));
  EXPECT_FALSE(image->Enabled()) << "hidden when wide";

  // Left alone in between: a change by someone else stays until the layout changes.
  engine::UiRect::Of(*o).anchoredPosition = Vec2(1, 2);
  // The screen size is the same as in the frame before, so a placement that was applied every
  // frame would overwrite the (1, 2) here.
  h.Frame();
  EXPECT_EQ(r.anchoredPosition, Vec2(1, 2));

  engine::Screen::Set(540, 960, 0);
  h.Frame();
  EXPECT_EQ(r.anchoredPosition, Vec2(0, -24));
  EXPECT_EQ(o->GetTransform().LocalScale(), engine::Vec3(1, 1, 1));
  EXPECT_TRUE(image->Enabled());
}

}  // namespace
