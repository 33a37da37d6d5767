/*
 * Narrows the main camera's drawn rectangle to the rows an opaque plate leaves visible. Each
 * LateUpdate has Covered measure the plate against the screen, then either sets the rectangle or
 * lets Release restore the full one. camera_ remembers which camera was narrowed, so that
 * OnDisable or a change of main camera can undo it.
 */
#include "presentation/CoverPlate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Ombrel {

using engine::Vec3;
using engine::Vec4;

namespace {
// How far (pixels) a side may miss the screen's edge and still reach it.
constexpr float kSlack = 0.5f;
const Vec4 kWhole(0, 0, 1, 1);
}  // namespace

bool CoverPlate::Covered(float& below, float& above) const {
  const auto* image = GetComponent<engine::Image>();
  if (!image || !image->IsActiveAndEnabled() || image->sprite || image->DrawColor().w < 1 || image->topAlpha < 1)
    return false;
  const auto* canvas = GameObject().GetComponentInParent<engine::Canvas>();
  if (!canvas || !canvas->IsRoot() || !canvas->IsScreenSpace()) return false;
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  if (!(w > 0 && h > 0)) return false;
  // Laid out for this screen: the root canvas spans it.
  Vec3 root[4], plate[4];
  engine::UiRect::Of(canvas->GameObject()).GetWorldCorners(root);
  // Corner 0 is compared with the screen's origin and corner 2 with its far corner; a canvas still
  // laid out for another size fails here.
  if (std::abs(root[0].x) > kSlack || std::abs(root[0].y) > kSlack || std::abs(root[2].x - w) > kSlack ||
      std::abs(root[2].y - h) > kSlack)
    return false;
  engine::UiRect::Of(GameObject()).GetWorldCorners(plate);
  const float x0 = std::min(plate[0].x, plate[2].x), x1 = std::max(plate[0].x, plate[2].x);
  const float y0 = std::min(plate[0].y, plate[2].y), y1 = std::max(plate[0].y, plate[2].y);
  if (x0 > kSlack || x1 < w - kSlack || !(y1 > y0)) return false;
  // On a screen 1000 pixels high, a plate from 900 to 1000 gives above = 0.9, and the camera keeps
  // the rows from 0 to 0.9. A plate from 0 to 1000 fits neither case, so the camera is never
  // handed an empty rectangle.
  if (y1 >= h - kSlack && y0 > 0) {
    below = -1, above = y0 / h;
    return true;
  }
  if (y0 <= kSlack && y1 < h) {
    below = y1 / h, above = 2;
    return true;
  }
  return false;
}

void CoverPlate::LateUpdate() {
  float below = -1, above = 2;
  engine::Camera* camera = Covered(below, above) ? engine::Camera::Main() : nullptr;
  // Restores the old camera before another is narrowed, or when the plate no longer covers
  // anything.
  if (camera_.Get() != camera) Release();
  if (!camera) return;
  const float y0 = below > 0 ? below : 0, y1 = above < 1 ? above : 1;
  camera->drawnRect = Vec4(0, y0, 1, y1 - y0);
  camera_ = camera;
}

void CoverPlate::OnDisable() { Release(); }

void CoverPlate::Release() {
  if (engine::Camera* c = camera_.Get()) c->drawnRect = kWhole;
  camera_ = nullptr;
}

}  // namespace Ombrel
