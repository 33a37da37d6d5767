#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// An interface picture: a sprite (or plain colour) drawn simple, nine-sliced,
// tiled, or filled to a fraction (`FillAmount`, 0..1) horizontally,
// vertically or radially, as the gauges do. A simple image can fade from its
// bottom edge to its top edge (`topAlpha`).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Horizontal: Left, Right. Vertical: Bottom, Top. Radial: Bottom, Right, Top, Left.
  enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
  enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Sliced borders in canvas units per sprite pixel.
  float pixelsPerUnitMultiplier = 1;
  // Simple images: the alpha at the rectangle's top edge as a share of the
  // alpha at its bottom edge, changing linearly in between (edges of the
  // rectangle in its own frame: a turned image fades the turned way). 1: even.
  float topAlpha = 1;

  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (not a number gives 0).
  void SetFillAmount(float v);

  const Texture* MainTexture() const override;
  void Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& toWorld) override;

 private:
  void PopulateRadial(DrawEmitter& out, const UiRect::Rect& r, const Mat4& m, Vec2 uv0, Vec2 uv1);
  float fillAmount_ = 1;
};

}  // namespace engine
