#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class Texture;

// One texture holding many pictures, so that what shows them draws in one
// batch. Pictures are packed in rows, each starting at a multiple of
// `gutter` pixels (a power of two) with `gutter` pixels around it that mirror
// it: bilinear filtering at its edges, at its own size and at the mipmap
// levels up to log2(gutter), samples what a texture of its own with clamped
// edges shows; drawn smaller still, it samples the last of those levels
// (its neighbours never mix in). The texture is clamped and bilinear; adding
// a picture marks it changed, so the GPU copy is refreshed once before the
// next frame draws.
class TextureAtlas {
 public:
  TextureAtlas(int width, int height, int gutter, const std::string& name);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  // Copies `picture` in; its rectangle in the atlas (pixels from the
  // bottom-left), or an empty rectangle, with nothing copied, when it does
  // not fit in the room left.
  Sprite::Rect Add(const Texture& picture);

 private:
  std::shared_ptr<Texture> texture_;
  int gutter_;
  int x_ = 0, y_ = 0, rowHeight_ = 0;  // where the current row has room
};

}  // namespace engine
