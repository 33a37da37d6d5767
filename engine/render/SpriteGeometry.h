#pragma once
#include "engine/core/Math.h"

namespace engine {

class DrawEmitter;
class Sprite;

// Builds the quads of a sprite drawn in a rectangle: plain, nine-sliced or
// tiled. Shared by world sprites and interface images. Points are made in a
// local 2D rectangle and mapped through `toWorld`.
class SpriteGeometry {
 public:
  enum class Mode { Simple, Sliced, Tiled };
  // `rectMin`/`rectSize` in local units; `borderScale` converts the sprite's
  // pixel borders to local units. Returns the number of quads.
  // With `clip` (min x, min y, max x, max y) only the part inside is made.
  static int Emit(DrawEmitter& out, const Sprite* sprite, Mode mode, Vec2 rectMin, Vec2 rectSize, float borderScale,
                  const Mat4& toWorld, const Vec4& color, bool flipX = false, bool flipY = false,
                  const Vec4* clip = nullptr);
  // A soft-edged rectangle without a picture: `color` inside, fading
  // linearly to clear across the borders (left, bottom, right, top, in local
  // units, shrunk evenly as sliced borders are when they do not fit), each
  // corner by its nearer edge. The fade is carried by the vertices' colours.
  // Returns the number of quads.
  static int EmitShade(DrawEmitter& out, Vec2 rectMin, Vec2 rectSize, Vec4 border, const Mat4& toWorld,
                       const Vec4& color);
  // One quad with explicit texture coordinates; false when clipped away.
  static bool EmitQuad(DrawEmitter& out, Vec2 pMin, Vec2 pMax, Vec2 uvMin, Vec2 uvMax, const Mat4& toWorld,
                       const Vec4& color, const Vec4* clip = nullptr);
  // One quad whose colour changes linearly from `bottom` (at pMin.y) to
  // `top` (at pMax.y).
  static void EmitQuad(DrawEmitter& out, Vec2 pMin, Vec2 pMax, Vec2 uvMin, Vec2 uvMax, const Mat4& toWorld,
                       const Vec4& bottom, const Vec4& top);
};

}  // namespace engine
