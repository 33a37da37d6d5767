/*
 * Recomputes the usable area every frame and writes it as anchor fractions when it differs from
 * the last one applied. Start has to fetch the rectangle first, because Refresh returns early
 * without it.
 */
#include "framework/SafeArea.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"

namespace Mirel {

void SafeArea::Start() {
  rectTransform_ = &engine::UiRect::Of(GameObject());
  Refresh();
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  if (!rectTransform_ || w <= 0 || h <= 0) return;
  // The screen less what its notches and corners cover (all of it on a
  // screen without them).
  const engine::Screen::Insets in = engine::Screen::SafeInsets();
  const Rect screen{static_cast<float>(in.left), static_cast<float>(in.bottom),
                    w - static_cast<float>(in.left + in.right), h - static_cast<float>(in.bottom + in.top)};
  Rect area = simulateInEditor ? safeAreaSimulation : screen;
  const Rect& pad = globalSafeAreaPadding;
  // Padding is added to all four values, so keeping 100 pixels free at the bottom takes y 100 and
  // height -100.
  area = Rect{area.x + pad.x, area.y + pad.y, area.width + pad.width, area.height + pad.height};
  if (area.x == lastSafeArea.x && area.y == lastSafeArea.y && area.width == lastSafeArea.width &&
      area.height == lastSafeArea.height)
    return;
  // Anchors are fractions of the screen: y 100 on a height of 2000 gives 0.05.
  rectTransform_->anchorMin = {area.x / w, area.y / h};
  rectTransform_->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
  lastSafeArea = area;
  ++applied_;
}

}  // namespace Mirel
