/*
 * Divides a screen between level and interface. For computes the split from its arguments, and
 * Current feeds it the live screen, camera and safe area. ConfigureCanvas must keep the same
 * reference size, match value and mode that For uses for canvasScale, or the bar and columns would
 * not fit the real canvases.
 */
#include "presentation/ScreenLayout.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "framework/SafeArea.h"
#include "presentation/CameraExtension.h"

namespace Ombrel {

ScreenLayout::Frame ScreenLayout::For(int width, int height, float worldSize, float bottomPadding) {
  Frame f;
  if (width <= 0 || height <= 0) return f;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float pad = std::clamp(bottomPadding, 0.0f, h);
  f.screen = {0, 0, w, h};
  f.canvasScale = engine::Canvas::ScaleFor(width, height, engine::Vec2(kReferenceShort, kReferenceLong), 0,
                                           engine::Canvas::ScaleMode::Expand);
  // Wide when a level's column, seen kWideViewHeight x worldSize tall,
  // leaves room for the interface on either side.
  const float wideColumn = h / kWideViewHeight;
  // At 1920 x 1080 the column is about 771 pixels, leaving about 574 on each side; with a
  // canvasScale of 1 that exceeds the 340 needed.
  f.wide = w > h && (w - wideColumn) * 0.5f >= kSideColumn * f.canvasScale;
  // For a worldSize of 10, a wide screen shows 14 units over its height.
  if (worldSize > 0) f.unitsPerPixel = f.wide ? worldSize * kWideViewHeight / h : worldSize / std::min(w, h);
  // Capped so that bar and padding together never exceed the height.
  const float bar = f.wide ? 0.0f : std::min(kTopBarHeight * f.canvasScale, h - pad);
  f.play = {0, pad, w, std::max(0.0f, h - pad - bar)};
  return f;
}

ScreenLayout::Frame ScreenLayout::Current() {
  const CameraExtension* camera = CameraExtension::Instance();
  const float padding = Mirel::SafeArea::globalSafeAreaPadding.y;
  return For(engine::Screen::Width(), engine::Screen::Height(), camera ? camera->worldSize : 10.0f, padding);
}

void ScreenLayout::ConfigureCanvas(engine::Canvas& canvas) {
  canvas.referenceResolution = engine::Vec2(kReferenceShort, kReferenceLong);
  canvas.matchWidthOrHeight = 0;
  canvas.scaleMode = engine::Canvas::ScaleMode::Expand;
}

}  // namespace Ombrel
