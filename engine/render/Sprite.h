#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A rectangle of a texture drawn as a picture in the world or the interface.
// Its natural size in world units is its pixel rectangle divided by its
// pixels per unit; `border` (left, bottom, right, top, in pixels) marks the
// edges that keep their size when the sprite is drawn stretched.
class Sprite {
 public:
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom-left
  };

  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100,
         Vec4 border = Vec4(0));
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100,
                                        Vec4 border = Vec4(0), Vec2 pivot = Vec2(0.5f));

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  const Rect& PixelRect() const { return rect_; }
  Vec2 Pivot() const { return pivot_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vec4 Border() const { return border_; }
  // Pixel rectangle / pixels per unit.
  Vec2 NaturalSize() const;
  // Texture coordinates of the rectangle's corners.
  Vec2 UvMin() const;
  Vec2 UvMax() const;
  // The same as x, y, width, height in texture coordinates.
  Vec4 UvRect() const { return Vec4(UvMin(), UvMax() - UvMin()); }

  std::string name;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
  Vec4 border_;
};

}  // namespace engine
