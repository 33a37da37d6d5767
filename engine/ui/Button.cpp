#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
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
