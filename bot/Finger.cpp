/*
 * Sends touch events to engine::Input, with down_ keeping presses and releases paired.
 */
#include "bot/Finger.h"

#include "engine/input/Input.h"

namespace Ombrel::Bot {

void Finger::Walk(engine::Vec2 direction) {
  const float length = glm::length(direction);
  // Negated so that a NaN length lifts the finger too, instead of passing for a direction.
  if (!(length > 1e-6f)) {
    Lift();
    return;
  }
  const engine::Vec2 pivot(kPivotX, kPivotY);
  if (!down_) {
    engine::Input::OnPointerPress(pivot);
    down_ = true;
    return;
  }
  engine::Input::OnPointerMove(pivot + direction / length * kDrag);
}

void Finger::Lift() {
  if (!down_) return;
  engine::Input::OnPointerRelease(engine::Input::PointerPosition());
  down_ = false;
}

}  // namespace Ombrel::Bot
