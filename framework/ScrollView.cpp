/*
 * Scrolls content by writing its anchoredPosition.y, which is itself the scroll position; no copy
 * is kept here. Update turns wheel and pointer input into offsets, and these, like the normalized
 * setter, go through SetScrollPosition, which keeps the range. A press over the viewport starts a
 * drag that lasts until release.
 */
#include "framework/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"

namespace Mirel {

void ScrollView::Awake() {
  if (!viewport) viewport = &engine::UiRect::Of(GameObject());
}

float ScrollView::ViewportHeight() const {
  const engine::UiRect* v = viewport.Get();
  return v ? v->GetRect().height : 0.0f;
}

float ScrollView::ContentHeight() const {
  const engine::UiRect* c = content.Get();
  // sizeDelta.y equals the height only while both vertical anchors sit on the same edge.
  return c ? c->sizeDelta.y : 0.0f;
}

float ScrollView::MaxScroll() const { return std::max(0.0f, ContentHeight() - ViewportHeight()); }

float ScrollView::ScrollPosition() const {
  const engine::UiRect* c = content.Get();
  return c ? c->anchoredPosition.y : 0.0f;
}

void ScrollView::SetScrollPosition(float y) {
  engine::UiRect* c = content.Get();
  if (!c) return;
  // A NaN would pass through the clamp, as its comparisons are all false.
  if (std::isnan(y)) y = 0;
  c->anchoredPosition = engine::Vec2(0, std::clamp(y, 0.0f, MaxScroll()));
}

float ScrollView::VerticalNormalizedPosition() const {
  const float max = MaxScroll();
  // Content that fits has no range to divide by and counts as being at the top.
  return max <= 0 ? 1.0f : 1.0f - ScrollPosition() / max;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  if (std::isnan(v)) v = 1;
  // With content 1000 high in a viewport of 400, MaxScroll is 600 and v 0.25 scrolls to 450.
  SetScrollPosition((1.0f - std::clamp(v, 0.0f, 1.0f)) * MaxScroll());
}

bool ScrollView::OverViewport(engine::Vec2 p) const {
  engine::Vec3 corners[4];
  viewport->GetWorldCorners(corners);
  return p.x >= corners[0].x && p.x <= corners[2].x && p.y >= corners[0].y && p.y <= corners[2].y;
}

void ScrollView::Update() {
  if (!draggable || !viewport || !content) return;
  const engine::Vec2 p = engine::Input::PointerPosition();
  const engine::Canvas* canvas = GameObject().GetComponentInParent<engine::Canvas>();
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
  if (const float wheel = engine::Input::WheelDelta(); wheel != 0 && OverViewport(p))
    SetScrollPosition(ScrollPosition() - wheel * wheelStep);  // turned away from the user: up the list
  if (engine::Input::PointerDown()) {
    dragging_ = OverViewport(p);
    scrolling_ = false;
    // Both points start at the press, so the first held frame measures its movement from there.
    start_ = last_ = p;
    return;
  }
  if (!engine::Input::PointerHeld()) {
    dragging_ = scrolling_ = false;
    return;
  }
  if (!dragging_) return;
  if (!scrolling_ && glm::length(p - start_) / scale > dragThreshold) {
    scrolling_ = true;
    // From here on it is a scroll, not a tap on what lies under the finger.
    if (auto* ui = GetRuntime().FindSystem<engine::UiInput>()) ui->CancelPress();
  }
  // The content follows the finger even below dragThreshold, which only decides when the press is
  // cancelled.
  SetScrollPosition(ScrollPosition() + (p.y - last_.y) / scale);  // a finger moving up scrolls down
  last_ = p;
}

}  // namespace Mirel
