/*
 * Paints a texture on the CPU by visiting its pixels and writing through SetPixel. Rect, Disc,
 * Ring and Segment each supply a distance function to Shape, which turns distance into coverage
 * and lets Blend mix the colour in. Fill and Paint overwrite, while AlphaMask and Grain modify
 * what is already there, so the order of calls matters. The steps return the builder for chaining;
 * Done comes last, as none of them raises the texture's version.
 */
#include "engine/render/TextureBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

// Lays the colour over the pixel with straight (not premultiplied) alpha. An opaque colour at
// coverage 0.5 over an opaque pixel gives outA = 0.5 + 1 * 0.5 = 1 and the average of both
// colours; over a fully transparent pixel it gives alpha 0.5 and the new colour unchanged.
void TextureBuilder::Blend(int x, int y, const Color& c, float k) {
  if (k <= 0) return;
  const Color d = t_.GetPixel(x, y);
  const float a = c.a * std::min(1.0f, k);
  const float outA = a + d.a * (1 - a);
  // Leaves before the division by outA below.
  if (outA <= 0) {
    t_.SetPixel(x, y, Color(0, 0, 0, 0));
    return;
  }
  auto ch = [&](float s, float dd) { return (s * a + dd * d.a * (1 - a)) / outA; };
  t_.SetPixel(x, y, Color(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA));
}

TextureBuilder& TextureBuilder::Fill(const Color& c) {
  for (int y = 0; y < t_.Height(); ++y)
    for (int x = 0; x < t_.Width(); ++x) t_.SetPixel(x, y, c);
  return *this;
}

// The distance is sampled at the pixel centre: -0.5 or less covers fully, 0 covers half and 0.5 or
// more not at all.
TextureBuilder& TextureBuilder::Shape(const std::function<float(Vec2)>& sd, const Color& c) {
  for (int y = 0; y < t_.Height(); ++y)
    for (int x = 0; x < t_.Width(); ++x) Blend(x, y, c, std::clamp(0.5f - sd(Vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f));
  return *this;
}

// Measures to a rectangle shrunk by r, then subtracts r to round the corners. For (0, 0) to (10,
// 10) with r = 2, h is (3, 3): point (10, 5) gives q = (2, -3) and distance 2 - 2 = 0, while the
// corner (10, 10) gives about 2.83 - 2 = 0.83, outside.
float TextureBuilder::RectDistance(Vec2 p, Vec2 mn, Vec2 mx, float r) {
  const Vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f - Vec2(r);
  const Vec2 q = glm::abs(p - c) - h;
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float TextureBuilder::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // Clamping keeps the nearest point between the ends, giving round caps; a segment of zero length
  // is treated as the point a.
  const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

TextureBuilder& TextureBuilder::Rect(Vec2 mn, Vec2 mx, const Color& c, float radius) {
  return Shape([=](Vec2 p) { return RectDistance(p, mn, mx, radius); }, c);
}
TextureBuilder& TextureBuilder::Disc(Vec2 centre, float r, const Color& c) {
  return Shape([=](Vec2 p) { return glm::length(p - centre) - r; }, c);
}
TextureBuilder& TextureBuilder::Ring(Vec2 centre, float r, float th, const Color& c) {
  // The band is centred on the radius: r = 10 and th = 2 cover 9 to 11.
  return Shape([=](Vec2 p) { return std::abs(glm::length(p - centre) - r) - th * 0.5f; }, c);
}
TextureBuilder& TextureBuilder::Segment(Vec2 a, Vec2 b, float hw, const Color& c) {
  return Shape([=](Vec2 p) { return SegmentDistance(p, a, b) - hw; }, c);
}

TextureBuilder& TextureBuilder::Paint(const std::function<Color(Vec2)>& f) {
  for (int y = 0; y < t_.Height(); ++y)
    for (int x = 0; x < t_.Width(); ++x)
      t_.SetPixel(x, y, f(Vec2((x + 0.5f) / t_.Width(), (y + 0.5f) / t_.Height())));
  return *this;
}

TextureBuilder& TextureBuilder::AlphaMask(const std::function<float(Vec2)>& f) {
  for (int y = 0; y < t_.Height(); ++y)
    for (int x = 0; x < t_.Width(); ++x) {
      Color c = t_.GetPixel(x, y);
      c.a *= f(Vec2((x + 0.5f) / t_.Width(), (y + 0.5f) / t_.Height()));
      t_.SetPixel(x, y, c);
    }
  return *this;
}

TextureBuilder& TextureBuilder::Grain(float amount, float cell, uint32_t seed) {
  cell = std::max(1.0f, cell);
  // Value noise on a lattice that wraps with the texture, so tiles join.
  const int gx = std::max(1, static_cast<int>(std::round(t_.Width() / cell)));
  const int gy = std::max(1, static_cast<int>(std::round(t_.Height() / cell)));
  // Unsigned arithmetic wraps, so the same seed and lattice point give the same value, from 0 to
  // 1.
  auto hash = [seed](int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
  };
  for (int y = 0; y < t_.Height(); ++y)
    for (int x = 0; x < t_.Width(); ++x) {
      const float fx = (x + 0.5f) / t_.Width() * gx, fy = (y + 0.5f) / t_.Height() * gy;
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - x0, ty = fy - y0;
      // This easing has zero slope at both ends, which hides creases along the lattice lines.
      const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
      // In the last column x0 + 1 equals gx and wraps to 0, matching the opposite edge.
      auto v = [&](int i, int j) { return hash(((i % gx) + gx) % gx, ((j % gy) + gy) % gy); };
      const float n = glm::mix(glm::mix(v(x0, y0), v(x0 + 1, y0), sx), glm::mix(v(x0, y0 + 1), v(x0 + 1, y0 + 1), sx), sy);
      Color c = t_.GetPixel(x, y);
      // Noise 0 to 1 becomes a factor from 1 - amount to 1 + amount: 0.2 gives 0.8 to 1.2.
      const float k = 1 + (n * 2 - 1) * amount;
      c.r = std::clamp(c.r * k, 0.0f, 1.0f), c.g = std::clamp(c.g * k, 0.0f, 1.0f), c.b = std::clamp(c.b * k, 0.0f, 1.0f);
      t_.SetPixel(x, y, c);
    }
  return *this;
}

void TextureBuilder::Done() { t_.Apply(); }

}  // namespace engine
