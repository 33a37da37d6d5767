/*
 * Puts the state's colour into the target graphic's tint each LateUpdate, overwriting a tint set
 * elsewhere.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::LateUpdate() {
  if (Graphic* g = targetGraphic.Get()) g->tint = StateColor();
}

void Button::OnDisable() {
  // A press ends here, so a button enabled again later starts in its normal colour.
  pressed_ = false;
  if (Graphic* g = targetGraphic.Get()) g->tint = normalColor;
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

Color Button::StateColor() const {
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
