/*
 * Lays the text out with its font on each Emit, shifts the block by alignment and anchor, and
 * emits one quad per glyph from the font's atlas.
 */
#include "engine/render/WorldText.h"

#include "engine/core/Object.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

void WorldText::Emit(DrawEmitter& out, const Camera& /*camera*/) {
  if (text.empty() || color.a <= 0) return;
  if (!font) font = Font::Default();
  if (!font) return;
  glyphs_.clear();
  // Used twice: Layout receives it as the line alignment, and dx moves the block by the same
  // fraction.
  const float h = alignment == Alignment::Left ? 0 : alignment == Alignment::Center ? 0.5f : 1.0f;
  const Vec2 size = font->Layout(text, characterSize, h, lineSpacing, glyphs_);
  const float dx = -size.x * h;
  // A block of size (4, 2), centred and in the middle, moves by (-2, 1).
  const float dy = anchor == Anchor::Upper ? 0 : anchor == Anchor::Middle ? size.y * 0.5f : size.y;
  const Mat4 m = GetTransform().LocalToWorld();
  out.Use(font->Atlas().get(), RenderPass::Transparent);
  for (const Font::Glyph& g : glyphs_)
    SpriteGeometry::EmitQuad(out, g.min + Vec2(dx, dy), g.max + Vec2(dx, dy), g.uvMin, g.uvMax, m, color.ToVec4());
}

}  // namespace engine
