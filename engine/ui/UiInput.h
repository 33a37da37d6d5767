#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Button;
class CanvasDraw;
class Graphic;

// Touches on the screen-space interface. Hit testing walks the graphics in
// reverse drawing order (the one drawn last, on top, first); the first
// raycast-target graphic under the point takes the touch, so nothing below
// it is reached. After each frame's updates (the Late phase, at
// FramePriority::UiInput, before tweens, animation and the camera rig) it
// turns the primary pointer's
// press and release into button clicks: a button is clicked when the pointer
// goes down and comes up over it.
class UiInput : public RuntimeSystem {
 public:
  explicit UiInput(Runtime& rt);
  ~UiInput() override;

  // The top raycast-target graphic under a screen point, or none.
  Graphic* Raycast(Vec2 screenPoint);
  // Every raycast-target graphic under the point, top first.
  void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out);
  // Whether the primary pointer is over an interface element now.
  bool IsPointerOverUi();
  // The button that would take a touch at the point (the first button above
  // the top graphic in its tree), or none.
  Button* ButtonAt(Vec2 screenPoint);
  // Reads the pointer of this frame (called after each frame's updates).
  void Process();
  // The press in progress no longer counts as a tap: its button is let go
  // unclicked (a scroll view that began to scroll says so).
  void CancelPress();

 private:
  Runtime& rt_;
  PhaseHook hook_;
  Ref<Button> pressed_;
  std::vector<CanvasDraw*> canvases_;
  std::vector<Graphic*> targets_;
  std::vector<Graphic*> hits_;
};

}  // namespace engine
