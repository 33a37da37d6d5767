/*
 * Adds feedback to a click, then leaves the click itself to Button::Click, which runs even when
 * the feedback was skipped.
 */
#include "services/UI/ButtonEx.h"

#include "services/DeviceServices.h"
#include "services/VeyController.h"

namespace Vey::UI {

bool ButtonEx::Click() {
  if (interactable && IsActiveAndEnabled()) {
    DeviceServices::PlayClickSound();
    DeviceServices::TriggerTaptic(1.0f);
    if (VeyController::HasInstance()) VeyController::Instance()->onButtonExClicked.Invoke(&GetTransform());
  }
  return Button::Click();
}

}  // namespace Vey::UI
