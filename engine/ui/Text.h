#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Interface text laid out in its rectangle: `fontSize` is the line height in
// canvas units; the block is placed by the alignment (nine positions).
class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
  };

  std::string text;
  float fontSize = 32;
  float lineSpacing = 1;
  Alignment alignment = Alignment::MiddleCenter;
  std::shared_ptr<Font> font;  // none: the default font

  Text() { raycastTarget = false; }
  const Texture* MainTexture() const override;
  void Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& toWorld) override;
  // Size of the laid-out text block (0 when no font).
  Vec2 PreferredSize();

 private:
  Font* ResolveFont();
  std::vector<Font::Glyph> glyphs_;
};

}  // namespace engine
