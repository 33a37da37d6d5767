/*
 * Turns a sprite and its draw mode into one texture-and-pass choice followed by quads in the
 * object's local plane. Emit gets its extent from Size, places it around the pivot, and hands it
 * to SpriteGeometry with the object's matrix. Shade mode takes a separate path that uses only the
 * sprite's borders, pivot and scale.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> s) {
  // A sprite set on a renderer that still has the default size starts at the
  // sprite's natural size.
  if (s && !sprite_ && size_ == Vec2(1, 1)) size_ = s->NaturalSize();
  sprite_ = std::move(s);
}

// Null in shade mode, matching the null texture Emit binds there.
const Texture* SpriteRenderer::MainTexture() const {
  return sprite_ && drawMode != DrawMode::Shade ? sprite_->GetTexture().get() : nullptr;
}

Vec2 SpriteRenderer::Size() const {
  if (drawMode == DrawMode::Simple) return sprite_ ? sprite_->NaturalSize() : Vec2(0);
  return size_;
}

void SpriteRenderer::Emit(DrawEmitter& out, const Camera& camera) {
  if (!sprite_ || color.a <= 0) return;
  const Vec2 size = Size();
  if (size.x <= 0 || size.y <= 0) return;
  const bool transparent = IsTransparent();
  // Puts the pivot on the object's origin: size (2, 4) with pivot (0.5, 0.5) starts at (-1, -2).
  const Vec2 rmin = -size * sprite_->Pivot();
  if (drawMode == DrawMode::Shade) {
    Vec4 border = sprite_->Border() / sprite_->PixelsPerUnit();  // left, bottom, right, top
    // EmitShade takes no flip flags, so mirroring is done by exchanging opposite borders.
    if (flipX) std::swap(border.x, border.z);
    if (flipY) std::swap(border.y, border.w);
    out.Use(nullptr, RenderPass::Transparent);
    SpriteGeometry::EmitShade(out, rmin, size, border, GetTransform().LocalToWorld(), color.ToVec4());
    return;
  }
  out.Use(sprite_->GetTexture().get(), transparent ? RenderPass::Transparent : RenderPass::Opaque);
  Mat4 toWorld = GetTransform().LocalToWorld();
  // Multiplied on the left, the shift happens in world space, so the object's scale and rotation
  // don't alter its length.
  if (!transparent) toWorld = glm::translate(Mat4(1), -camera.GetTransform().Forward() * kOpaqueDepthPull) * toWorld;
  const auto mode = drawMode == DrawMode::Sliced  ? SpriteGeometry::Mode::Sliced
                    : drawMode == DrawMode::Tiled ? SpriteGeometry::Mode::Tiled
                                                  : SpriteGeometry::Mode::Simple;
  SpriteGeometry::Emit(out, sprite_.get(), mode, rmin, size, 1.0f / sprite_->PixelsPerUnit(),
                       toWorld, color.ToVec4(), flipX, flipY);
}

}  // namespace engine
