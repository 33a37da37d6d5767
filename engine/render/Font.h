#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A TrueType font baked into a glyph atlas (Latin-1 characters) at load.
// The default font is a system font found at run time; when there is none,
// text draws nothing and one warning is logged.
class Font {
 public:
  struct Glyph {
    Vec2 min, max;      // quad corners, in units of the line height, y up
    Vec2 uvMin, uvMax;  // atlas coordinates
  };

  ~Font();
  // Null (with `error`) when the file cannot be read or is no font.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  // The system font, loaded once; null when none is found.
  static std::shared_ptr<Font> Default();
  // Replaces the places searched for the default font and forgets the one
  // found (tests); an empty list restores the built-in search.
  static void SetSearchPaths(std::vector<std::string> paths);

  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  const std::string& Path() const { return path_; }

  // Lays `text` (UTF-8, '\n' breaks lines) out with lines `size` units apart
  // (times lineSpacing); each line placed by hAlign (0 left, 0.5 centre, 1
  // right) within the widest line. Glyphs are appended to `out` relative to
  // the block's top-left corner (y runs down into negative values). Returns
  // the block's width and height.
  Vec2 Layout(std::string_view text, float size, float hAlign, float lineSpacing, std::vector<Glyph>& out) const;
  // Width of one line of text at `size`.
  float LineWidth(std::string_view text, float size) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Texture> atlas_;
  std::string path_;
};

}  // namespace engine
