#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiRect.h"
#include "framework/SafeArea.h"
#include "support/Harness.h"

using Mirel::SafeArea;
using testing_support::Harness;

namespace {

class SafeAreaTest : public ::testing::Test {
 protected:
  SafeAreaTest() {
    engine::Screen::Set(1080, 1920, 0);
    SafeArea::globalSafeAreaPadding = {};
  }
  ~SafeAreaTest() override {
    SafeArea::globalSafeAreaPadding = {};
    engine::Screen::SetSafeInsets({});
    engine::Screen::Set(540, 960, 0);
  }
  SafeArea* Make() {
    engine::Object* o = h.Rt().CreateObject("Safe");
    rect = &engine::UiRect::Of(*o);
    return o->AddComponent<SafeArea>();
  }
  void ExpectAnchors(engine::Vec2 min, engine::Vec2 max) {
    EXPECT_FLOAT_EQ(rect->anchorMin.x, min.x);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, min.y);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, max.x);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, max.y);
  }
  Harness h;
  engine::UiRect* rect = nullptr;
};

TEST_F(SafeAreaTest, WholeScreenThenBannerStripThenBackOnce) {
  SafeArea* area = Make();
  h.Frame();
  ExpectAnchors({0, 0}, {1, 1});
  EXPECT_EQ(area->AppliedCount(), 1);
  h.Frames(3);
  EXPECT_EQ(area->AppliedCount(), 1);  // unchanged: not applied again

  // The strip moves the bottom edge up by 150 and shortens the height by as much, so the top stays
  // at 1920. The lower anchor is 150 / 1920 = 0.078125.
  SafeArea::globalSafeAreaPadding = {0, 150, 0, -150};
  h.Frame();
  ExpectAnchors({0, 0.078125f}, {1, 1});
  EXPECT_EQ(area->AppliedCount(), 2);

  SafeArea::globalSafeAreaPadding = {};
  h.Frame();
  ExpectAnchors({0, 0}, {1, 1});
}

// A phone's notch and rounded corners (a page measures them) keep the area
// off those edges; the banner's strip comes on top of the bottom one.
TEST_F(SafeAreaTest, TheScreensInsetsThenTheBannerOnTop) {
  engine::Screen::SetSafeInsets({/*left=*/0, /*bottom=*/48, /*right=*/0, /*top=*/120});
  Make();
  h.Frame();
  ExpectAnchors({0, 0.025f}, {1, 0.9375f});
  SafeArea::globalSafeAreaPadding = {0, 150, 0, -150};
  h.Frame();
  ExpectAnchors({0, 0.103125f}, {1, 0.9375f});
}

TEST_F(SafeAreaTest, SimulatedAreaWithPadding) {
  SafeArea* area = Make();
  area->simulateInEditor = true;
  area->safeAreaSimulation = {0, 96, 1080, 1728};  // a notch on top, a bar below
  SafeArea::globalSafeAreaPadding = {0, 150, 0, -150};
  h.Frame();
  // Bottom is 96 + 150 = 246, height 1728 - 150 = 1578, and top 246 + 1578 = 1824.
  ExpectAnchors({0, 246.0f / 1920}, {1, 1824.0f / 1920});
  EXPECT_FLOAT_EQ(area->LastSafeArea().height, 1578);
}

}  // namespace
