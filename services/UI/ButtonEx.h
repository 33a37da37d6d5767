#pragma once
#include "engine/ui/Button.h"

namespace Vey::UI {

// An interface button that, when clicked while interactable, plays the
// services controller's click sound, gives a light haptic tap (when
// vibration is on), and raises the controller's onButtonExClicked with its
// own transform, before its click listeners run.
class ButtonEx : public engine::Button {
 public:
  bool Click() override;
};

}  // namespace Vey::UI
