#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

// Text drawn in the world in its object's x-y plane (facing -z), such as
// damage numbers. `characterSize` is the line height in local units. A text
// of up to kReservedGlyphs visible characters draws without allocating.
class WorldText : public Renderer {
 public:
  enum class Alignment { Left, Center, Right };
  enum class Anchor { Upper, Middle, Lower };  // vertical placement on the origin

  std::string text;
  float characterSize = 1;
  Color color{1, 1, 1, 1};
  Alignment alignment = Alignment::Center;
  Anchor anchor = Anchor::Middle;
  float lineSpacing = 1;
  std::shared_ptr<Font> font;  // none: the default font

  static constexpr size_t kReservedGlyphs = 16;

  WorldText() {
    sortingLayer = sorting::Marker;
    glyphs_.reserve(kReservedGlyphs);
  }
  void SetAlpha(float a) { color.a = a; }
  void Emit(DrawEmitter& out, const Camera& camera) override;

 private:
  std::vector<Font::Glyph> glyphs_;
};

}  // namespace engine
