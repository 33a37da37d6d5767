#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Mirel {

// Keeps its object's interface rectangle on the usable part of the screen:
// each frame (and before the first) its anchors are set to the screen, or
// to `safeAreaSimulation` when `simulateInEditor` is on, shrunk by the
// process-wide `globalSafeAreaPadding` (the services layer keeps a banner's
// strip free through it). Rectangles are (x, y, width, height) in pixels
// from the bottom-left corner. The anchors change only when the area does;
// give the rectangle zero offsets so it follows its anchors exactly.
// Nothing happens while the screen has no size.
class SafeArea : public engine::Component {
 public:
  using Rect = engine::UiRect::Rect;

  inline static Rect globalSafeAreaPadding{};

  bool simulateInEditor = false;
  Rect safeAreaSimulation{};

  void Start() override;
  void Update() override;
  const Rect& LastSafeArea() const { return lastSafeArea; }
  // How many times the anchors were set.
  int AppliedCount() const { return applied_; }

 private:
  void Refresh();
  engine::UiRect* rectTransform_ = nullptr;
  Rect lastSafeArea{};
  int applied_ = 0;
};

}  // namespace Mirel
