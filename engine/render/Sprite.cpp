/*
 * Describes a picture as a pixel rectangle of a texture and converts that rectangle to world size
 * and to texture coordinates.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

// A pixelsPerUnit of zero or less becomes 100, so NaturalSize cannot divide by zero; negative
// borders become 0.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit, Vec4 border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      border_(glm::max(border, Vec4(0))) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec4 border,
                                       Vec2 pivot) {
  Rect r;
  if (texture) r.width = static_cast<float>(texture->Width()), r.height = static_cast<float>(texture->Height());
  return std::make_shared<Sprite>(std::move(texture), r, pivot, pixelsPerUnit, border);
}

Vec2 Sprite::NaturalSize() const { return Vec2(rect_.width, rect_.height) / pixelsPerUnit_; }

Vec2 Sprite::UvMin() const {
  if (!texture_) return Vec2(0);
  return Vec2(rect_.x / texture_->Width(), rect_.y / texture_->Height());
}
Vec2 Sprite::UvMax() const {
  if (!texture_) return Vec2(1);
  // In a texture 256 pixels wide, x = 64 and width = 64 span 0.25 to 0.5.
  return Vec2((rect_.x + rect_.width) / texture_->Width(), (rect_.y + rect_.height) / texture_->Height());
}

}  // namespace engine
