#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Draws a sprite in its object's local x-y plane (facing -z; rotate the
// object 90 degrees about x to lay it on the floor). Simple mode draws the
// sprite's natural size; sliced mode draws `Size()` keeping the borders at
// their natural size (nine-slice); tiled mode repeats the centre (or the
// whole sprite when it has no borders) over `Size()`; shade mode draws no
// picture: `Size()` in the colour, fading linearly to clear across the
// sprite's borders at their natural size, each corner by its nearer edge
// (what a sliced picture white inside and fading over its borders shows,
// within 0.1 of the colour's alpha for a smooth-step fade; much cheaper to
// fill), always blended. The object's scale
// applies on top in every mode.
class SpriteRenderer : public Renderer {
 public:
  enum class DrawMode { Simple, Sliced, Tiled, Shade };

  void SetSprite(std::shared_ptr<Sprite> s);
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  // The drawn size in local units (the natural size in simple mode).
  Vec2 Size() const;
  void SetSize(Vec2 size) { size_ = glm::max(size, Vec2(0)); }
  DrawMode drawMode = DrawMode::Simple;
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  // The part of the picture drawn is fully opaque (every texel, at every
  // mipmap level): while its colour is opaque too it is drawn with the
  // opaque things, depth tested and written and not blended, so what lies
  // behind it is skipped; its sorting layer and order no longer matter.
  // It is drawn kOpaqueDepthPull nearer the camera along the view (which
  // a parallel view does not show), so flat things lying on the floor just
  // behind its foot stay hidden as they are under a drawn-over picture.
  bool opaque = false;
  static constexpr float kOpaqueDepthPull = 0.05f;

  void Emit(DrawEmitter& out, const Camera& camera) override;
  bool IsTransparent() const override { return !opaque || color.a < 1 || drawMode == DrawMode::Shade; }
  const Texture* MainTexture() const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Vec2 size_{1, 1};
};

}  // namespace engine
