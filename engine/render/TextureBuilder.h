#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// Paints pictures into a texture from code: shapes given by signed distance
// (negative inside, in pixels) are blended over the content with one pixel of
// anti-aliasing. Coordinates are pixels from the bottom-left corner; pixel
// centres sit at +0.5.
class TextureBuilder {
 public:
  explicit TextureBuilder(Texture& t) : t_(t) {}

  TextureBuilder& Fill(const Color& c);
  // Blends `c` over every pixel by the coverage of the shape.
  TextureBuilder& Shape(const std::function<float(Vec2)>& signedDistance, const Color& c);
  TextureBuilder& Rect(Vec2 min, Vec2 max, const Color& c, float radius = 0);
  TextureBuilder& Disc(Vec2 centre, float radius, const Color& c);
  TextureBuilder& Ring(Vec2 centre, float radius, float thickness, const Color& c);
  TextureBuilder& Segment(Vec2 a, Vec2 b, float halfWidth, const Color& c);
  // Replaces the colour by a function of the texture coordinates (0..1).
  TextureBuilder& Paint(const std::function<Color(Vec2 uv)>& f);
  // Multiplies brightness by 1 +/- amount of value noise of the given cell size.
  TextureBuilder& Grain(float amount, float cell, uint32_t seed);
  // Multiplies the alpha by a function of the texture coordinates.
  TextureBuilder& AlphaMask(const std::function<float(Vec2 uv)>& f);
  // Marks the texture changed.
  void Done();

  static float RectDistance(Vec2 p, Vec2 min, Vec2 max, float radius);
  static float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);

 private:
  void Blend(int x, int y, const Color& c, float coverage);
  Texture& t_;
};

}  // namespace engine
