#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

// A clickable interface element: a press and release over its graphic (or a
// graphic below it in its tree) raises onClick while it is interactable.
// Its target graphic is tinted by the state (normal, pressed, disabled).
class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the graphic on the same object
  Color normalColor{1, 1, 1, 1}, pressedColor{0.78f, 0.78f, 0.78f, 1}, disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  // Raises onClick when interactable and active; false otherwise. Buttons
  // that do more on a click override it.
  virtual bool Click();
  // The tint of the current state (normal, pressed or disabled).
  Color StateColor() const;
  void SetPressed(bool p) { pressed_ = p; }
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
