#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Ombrel {

// Puts an interface element where the screen's layout wants it
// (ScreenLayout): one placement for the upright layout with its top bar, one
// for the wide layout with its side columns. The chosen placement is applied
// to the object's UiRect when it wakes and again whenever the
// layout changes (a resized or turned window); in between the rectangle is
// left alone. Allocates nothing.
class HudPlacement : public engine::Component {
 public:
  // A UiRect's anchors, pivot, size and position, and how the object shows.
  struct Placement {
    engine::Vec2 anchorMin{0.5f, 1}, anchorMax{0.5f, 1};
    engine::Vec2 pivot{0.5f, 1};
    engine::Vec2 size{100, 100};
    engine::Vec2 position{0, 0};
    float scale = 0;       // > 0: the object's local scale (its children with it)
    float fontSize = 0;    // > 0: the font size of the object's Text
    bool visible = true;   // false: the object's own graphics are not drawn

    // One anchor point (anchorMin = anchorMax).
    static Placement At(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 position) {
      Placement p;
      p.anchorMin = p.anchorMax = anchor;
      p.pivot = pivot, p.size = size, p.position = position;
      return p;
    }
    Placement& Scaled(float s) { return scale = s, *this; }
    Placement& Font(float f) { return fontSize = f, *this; }
    Placement& Hidden() { return visible = false, *this; }
  };
  Placement upright, wide;

  // Applies the placement of the current layout now.
  void Apply();

  void Awake() override;
  void LateUpdate() override;

 private:
  void ApplyFor(bool isWide);
  int applied_ = -1;  // -1: nothing applied yet, else whether the wide one was
};

}  // namespace Ombrel
