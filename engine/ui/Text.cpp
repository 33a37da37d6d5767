/*
 * Lays text out with its font and emits one quad per glyph. PreferredSize and Populate share
 * glyphs_ as a work buffer, which each empties before its layout.
 */
#include "engine/ui/Text.h"

#include "engine/render/DrawEmitter.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/Texture.h"

namespace engine {

Font* Text::ResolveFont() {
  if (!font) font = Font::Default();
  return font.get();
}

const Texture* Text::MainTexture() const {
  // The font is resolved lazily; before that the default font's atlas.
  if (font) return font->Atlas().get();
  const auto f = Font::Default();
  return f ? f->Atlas().get() : nullptr;
}

Vec2 Text::PreferredSize() {
  Font* f = ResolveFont();
  if (!f) return Vec2(0);
  glyphs_.clear();
  return f->Layout(text, fontSize, 0, lineSpacing, glyphs_);
}

void Text::Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& m) {
  if (text.empty()) return;
  Font* f = ResolveFont();
  if (!f) return;
  const int a = static_cast<int>(alignment);
  // LowerRight is 8: 8 % 3 = 2 gives h 1, and 8 / 3 = 2 gives v 1.
  const float h = (a % 3) * 0.5f, v = (a / 3) * 0.5f;  // v: 0 upper, 0.5 middle, 1 lower
  glyphs_.clear();
  const Vec2 size = f->Layout(text, fontSize, h, lineSpacing, glyphs_);
  // Measured down from the top edge: with a height of 100, a block of 40 and v 0.5, it drops by
  // 30.
  const Vec2 origin(r.x + (r.width - size.x) * h, r.y + r.height - (r.height - size.y) * v);
  out.Use(f->Atlas().get(), out.Batches().empty() ? RenderPass::Overlay : out.Batches().back().pass);
  const Vec4 c = DrawColor();
  for (const Font::Glyph& g : glyphs_)
    SpriteGeometry::EmitQuad(out, origin + g.min, origin + g.max, g.uvMin, g.uvMax, m, c);
}

}  // namespace engine
