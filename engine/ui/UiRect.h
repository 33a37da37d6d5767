#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The layout rectangle of an interface object, relative to its parent's
// rectangle: the anchors (fractions of the parent's rectangle, min and max),
// the pivot (a fraction of its own rectangle), the size beyond the anchors'
// span (`sizeDelta`; with both anchors equal it is the size) and the pivot's
// offset from the anchors' reference point (`anchoredPosition`). Its canvas
// lays it out each frame and sets the object's local position from it; a
// position set on the transform directly moves `anchoredPosition` along.
class UiRect : public Component {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  };

  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{0, 0};

  // The object's UiRect, added when it has none.
  static UiRect& Of(Object& o);

  // The rectangle in the object's local space, relative to its pivot, as of
  // the last layout.
  const Rect& GetRect() const { return rect_; }
  Vec2 Size() const { return rect_.Size(); }
  // Sets the anchors and offsets so the rectangle fills its parent.
  void Stretch();
  // Sets the drawn size whatever the anchors (given the last parent size).
  void SetSize(Vec2 size);
  // Corners in world space (for a screen-space canvas: pixels), counter-
  // clockwise from the bottom-left.
  void GetWorldCorners(Vec3 out[4]) const;

  // Lays this rectangle out inside the parent's (in the parent's local space)
  // and places the object; called by the canvas.
  void LayoutIn(const Rect& parent);
  // Sets the rectangle directly (the canvas's own root).
  void SetRootRect(const Rect& r) { rect_ = r, parentSize_ = r.Size(); }

 private:
  Rect rect_;
  Vec2 parentSize_{0, 0};
  Vec2 written_{0, 0};
  bool hasWritten_ = false;
};

}  // namespace engine
