/*
 * Checks which part of the screen the camera draws while an opaque plate covers a full-width strip
 * of it. PlateScene builds the camera, canvas and plate; a test changes the plate or the screen,
 * runs frames and reads the camera's drawnRect. Layout comes from rendering and the plate acts in
 * the step after it, so PlateScene::Frame does both in that order, while a bare Harness frame
 * steps without a new layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "presentation/CoverPlate.h"
#include "support/Harness.h"

using engine::Vec2;
using engine::Vec4;

namespace {

// With a plate 120 px high, 960 - 120 = 840 rows remain to be drawn.
constexpr int kW = 540, kH = 960;
// Rectangles here are x, y, width and height as fractions of the screen, with y counted from the
// bottom.
const Vec4 kWhole(0, 0, 1, 1);

// A camera and a screen canvas with one plate, 120 px high, across the top.
struct PlateScene {
  testing_support::Harness h;
  engine::Camera* camera = nullptr;
  engine::Object* plate = nullptr;
  engine::Image* image = nullptr;

  PlateScene() {
    camera = h.Rt().CreateObject("Camera")->AddComponent<engine::Camera>();
    engine::Object* canvas = h.Rt().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    plate = engine::Object::Create("Plate", canvas);
    Place(true, 0);
    image = plate->AddComponent<engine::Image>();
    image->color = engine::Color(0.1f, 0.1f, 0.1f, 1);
    plate->AddComponent<Ombrel::CoverPlate>();
  }
  // Along the top (or the bottom) edge, `inset` px short of each side.
  void Place(bool top, float inset) {
    auto& r = engine::UiRect::Of(*plate);
    // Both anchors sit on the same edge and the pivot on it too, so the 120 px extend inward from
    // that edge.
    r.anchorMin = Vec2(0, top ? 1.0f : 0.0f);
    r.anchorMax = Vec2(1, top ? 1.0f : 0.0f);
    r.pivot = Vec2(0.5f, top ? 1.0f : 0.0f);
    // The width is relative to the anchored span: an inset of 4 gives 540 - 8 = 532 px.
    r.sizeDelta = Vec2(-2 * inset, 120);
    r.anchoredPosition = Vec2(0);
  }
  // A frame laid out and drawn at the screen's size, then the next step.
  void Frame() {
    h.Rt().GetSystem<engine::RenderSystem>().Render(kW, kH);
    h.Frame();
  }
};

TEST(CoverPlate, TheCameraLeavesOutTheRowsUnderAnOpaquePlateAcrossTheScreen) {
  struct Case {
    const char* what;
    std::function<void(PlateScene&)> change;
    Vec4 drawn;
  } cases[] = {
      {"along the top", [](PlateScene&) {}, Vec4(0, 0, 1, 840.0f / kH)},
      {"along the bottom", [](PlateScene& s) { s.Place(false, 0); }, Vec4(0, 120.0f / kH, 1, 840.0f / kH)},
      {"see-through", [](PlateScene& s) { s.image->color.a = 0.94f; }, kWhole},
      {"fading in at its top", [](PlateScene& s) { s.image->topAlpha = 0.5f; }, kWhole},
      {"short of the sides", [](PlateScene& s) { s.Place(true, 4); }, kWhole},
      {"with a picture", [](PlateScene& s) { s.image->sprite = engine::Sprite::Create(engine::Texture::Create(4, 4)); },
       kWhole},
      {"hidden", [](PlateScene& s) { s.image->SetEnabled(false); }, kWhole},
      {"inactive", [](PlateScene& s) { s.plate->SetActive(false); }, kWhole},
  };
  // A new scene for each case keeps one case's change out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlateScene s;
    c.change(s);
    s.Frame();
    s.Frame();
    const Vec4 d = s.camera->drawnRect;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(d[i], c.drawn[i], 1e-5f) << i;
  }
}

TEST(CoverPlate, TheCameraDrawsTheWholeScreenAgainWhenThePlateGoesOrTheScreenChanges) {
  PlateScene s;
  s.Frame();
  s.Frame();
  ASSERT_NE(s.camera->drawnRect, kWhole);
  // A screen of another size, not yet laid out for: nothing is left out.
  engine::Screen::Set(kH, kW, 0);
  // Steps without rendering, so the plate's layout still belongs to the old screen size and must
  // not be used.
  s.h.Frame();
  EXPECT_EQ(s.camera->drawnRect, kWhole);
  s.Frame();
  s.Frame();
  ASSERT_NE(s.camera->drawnRect, kWhole);
  // The plate's removal has to undo the cut, or the camera would go on leaving out rows that
  // nothing covers.
  s.h.Rt().Destroy(s.plate);
  s.h.Frame();
  EXPECT_EQ(s.camera->drawnRect, kWhole);
}

}  // namespace
