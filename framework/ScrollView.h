#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class UiRect;
}

namespace Mirel {

// A vertical scroll view: `content` (a child of `viewport`, anchored to its
// top edge) slides up and down inside the viewport, dragged by the primary
// pointer that went down over the viewport or turned by the mouse wheel over
// it. The scroll position is how far
// the content has moved up, in canvas units: 0 shows its top, and it never
// goes past showing its bottom (or below 0 when the content is shorter).
class ScrollView : public engine::Component {
 public:
  engine::Ref<engine::UiRect> viewport;  // the object's own rectangle when not set
  engine::Ref<engine::UiRect> content;
  bool draggable = true;
  // Canvas units one notch of the mouse wheel scrolls, while the pointer is
  // over the viewport.
  float wheelStep = 120;
  // A drag longer than this (canvas units) scrolls and no longer counts as a
  // tap: the button it began on is not clicked.
  float dragThreshold = 12;

  float ScrollPosition() const;
  void SetScrollPosition(float y);
  float ViewportHeight() const;
  float ContentHeight() const;
  // 1 at the top, 0 at the bottom.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  void Awake() override;
  void Update() override;

 private:
  float MaxScroll() const;
  bool OverViewport(engine::Vec2 p) const;
  bool dragging_ = false;
  bool scrolling_ = false;
  engine::Vec2 start_{0, 0}, last_{0, 0};
};

}  // namespace Mirel
