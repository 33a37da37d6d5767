#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class DrawEmitter;
class Texture;

// Base of everything an interface canvas draws. It fills its UiRect's
// rectangle; `raycastTarget` graphics take touches (even when fully
// transparent, so an invisible full-screen graphic blocks what lies below).
// Subclasses override Populate to make their geometry (a graphic that makes
// none still takes touches).
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // A multiplier on top of the colour (a button's state tint).
  Color tint{1, 1, 1, 1};

  void SetAlpha(float a) { color.a = a; }
  Vec4 DrawColor() const { return color.ToVec4() * tint.ToVec4(); }
  UiRect& Rect();
  void Awake() override;

  virtual const Texture* MainTexture() const { return nullptr; }
  // Appends geometry for the rectangle `r` (local space) mapped by `toWorld`.
  virtual void Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& toWorld);
  // Whether a point in canvas space (pixels for a screen canvas) falls in
  // the rectangle.
  bool Contains(Vec2 canvasPoint) const;

 private:
  UiRect* rect_ = nullptr;
};

}  // namespace engine
