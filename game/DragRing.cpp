#include "game/DragRing.h"

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "game/MainFlow.h"

namespace Ombrel {

bool DragRing::IsShowing() const {
  const engine::Object* r = ring.Get();
  return r && r->ActiveSelf();
}

void DragRing::LateUpdate() {
  engine::Object* r = ring.Get();
  engine::Object* k = knob.Get();
  const Flows::MainFlow* f = flow.Get();
  const engine::Vec2 size = engine::UiRect::Of(GameObject()).Size();
  const bool show = f && f->isMoving && engine::Input::PointerHeld() && size.x > 0 && engine::Screen::Width() > 0;
  for (engine::Object* o : {r, k})
    if (o && o->ActiveSelf() != show) o->SetActive(show);
  if (!show) return;
  // Screen pixels to this rectangle's canvas units.
  const float units = size.x / static_cast<float>(engine::Screen::Width());
  const engine::Vec2 pivot = engine::Vec2(f->inputPivotPosition.x, f->inputPivotPosition.z) * units;
  engine::Vec2 offset = engine::Input::PointerPosition() * units - pivot;
  const float length = glm::length(offset);
  if (length > knobReach) offset *= knobReach / length;
  for (auto [o, at] : {std::pair{r, pivot}, std::pair{k, pivot + offset}}) {
    if (!o) continue;
    engine::UiRect& rect = engine::UiRect::Of(*o);
    rect.anchorMin = rect.anchorMax = engine::Vec2(0);
    rect.anchoredPosition = at;
  }
}

}  // namespace Ombrel
