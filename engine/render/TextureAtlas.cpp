#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {
int RoundUp(int v, int step) { return step > 1 ? (v + step - 1) / step * step : v; }
// The picture's pixel shown at `i` when the picture (`n` wide) is mirrored
// at its edges, again and again.
int Mirrored(int i, int n) {
  const int period = 2 * n;
  i = ((i % period) + period) % period;
  return i < n ? i : period - 1 - i;
}
}  // namespace

TextureAtlas::TextureAtlas(int width, int height, int gutter, const std::string& name)
    : texture_(Texture::Create(width, height, Color(1, 1, 1, 0))), gutter_(std::max(0, gutter)) {
  texture_->name = name;
  texture_->wrap = Texture::Wrap::Clamp;
  // Below the levels the gutter keeps apart, neighbours would mix.
  int levels = 1;
  for (int g = gutter_; g > 1; g >>= 1) ++levels;
  texture_->mipmapLevels = levels;
}

Sprite::Rect TextureAtlas::Add(const Texture& picture) {
  const int w = picture.Width(), h = picture.Height(), g = gutter_;
  const int cellW = w + 2 * g, cellH = h + 2 * g;
  int x = x_, y = y_, rowHeight = rowHeight_;
  if (x + cellW > texture_->Width()) x = 0, y = RoundUp(y + rowHeight, g), rowHeight = 0;
  if (x + cellW > texture_->Width() || y + cellH > texture_->Height()) return {};
  // The gutter mirrors the picture: a smaller mipmap level's texel beside
  // the picture then averages the same pixels as its texel on the edge,
  // which is what a clamped texture of its own repeats there.
  const int atlasW = texture_->Width();
  uint8_t* out = texture_->Data();
  const uint8_t* in = picture.Pixels().data();
  for (int j = 0; j < cellH; ++j) {
    const uint8_t* src = in + static_cast<size_t>(Mirrored(j - g, h)) * w * 4;
    uint8_t* row = out + (static_cast<size_t>(y + j) * atlasW + x) * 4;
    for (int i = 0; i < cellW; ++i) std::memcpy(row + i * 4, src + Mirrored(i - g, w) * 4, 4);
  }
  x_ = RoundUp(x + cellW, g), y_ = y, rowHeight_ = std::max(rowHeight, cellH);
  texture_->Apply();
  return {static_cast<float>(x + g), static_cast<float>(y + g), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
