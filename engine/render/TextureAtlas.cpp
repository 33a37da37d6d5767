#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {
int RoundUp(int v, int step) { return step > 1 ? (v + step - 1) / step * step : v; }
}  // namespace

TextureAtlas::TextureAtlas(int width, int height, int gutter, const std::string& name)
    : texture_(Texture::Create(width, height, Color(1, 1, 1, 0))), gutter_(std::max(0, gutter)) {
  texture_->name = name;
  texture_->wrap = Texture::Wrap::Clamp;
}

Sprite::Rect TextureAtlas::Add(const Texture& picture) {
  const int w = picture.Width(), h = picture.Height(), g = gutter_;
  const int cellW = w + 2 * g, cellH = h + 2 * g;
  if (x_ + cellW > texture_->Width()) x_ = 0, y_ = RoundUp(y_ + rowHeight_, g), rowHeight_ = 0;
  if (x_ + cellW > texture_->Width() || y_ + cellH > texture_->Height()) return {};
  const int left = x_ + g, bottom = y_ + g;
  // Every pixel of the cell takes the nearest pixel of the picture.
  const int atlasW = texture_->Width();
  uint8_t* out = texture_->Data();
  const uint8_t* in = picture.Pixels().data();
  for (int y = 0; y < cellH; ++y) {
    const int sy = std::clamp(y - g, 0, h - 1);
    uint8_t* row = out + (static_cast<size_t>(y_ + y) * atlasW + x_) * 4;
    const uint8_t* src = in + static_cast<size_t>(sy) * w * 4;
    for (int x = 0; x < g; ++x) std::memcpy(row + x * 4, src, 4);
    std::memcpy(row + g * 4, src, static_cast<size_t>(w) * 4);
    for (int x = g + w; x < cellW; ++x) std::memcpy(row + x * 4, src + (w - 1) * 4, 4);
  }
  x_ = RoundUp(x_ + cellW, g);
  rowHeight_ = std::max(rowHeight_, cellH);
  texture_->Apply();
  return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
