/*
 * Draws one quad, turning uvRect's corner and size into two corners: (0.5, 0, 0.5, 1) shows u 0.5
 * to 1.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/SpriteGeometry.h"

namespace engine {

void RawImage::Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& m) {
  SpriteGeometry::EmitQuad(out, r.Min(), r.Max(), Vec2(uvRect.x, uvRect.y),
                           Vec2(uvRect.x + uvRect.z, uvRect.y + uvRect.w), m, DrawColor());
}

}  // namespace engine
