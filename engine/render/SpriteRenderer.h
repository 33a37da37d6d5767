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
// whole sprite when it has no borders) over `Size()`. The object's scale
// applies on top in every mode.
class SpriteRenderer : public Renderer {
 public:
  enum class DrawMode { Simple, Sliced, Tiled };

  void SetSprite(std::shared_ptr<Sprite> s);
  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  // The drawn size in local units (the natural size in simple mode).
  Vec2 Size() const;
  void SetSize(Vec2 size) { size_ = glm::max(size, Vec2(0)); }
  DrawMode drawMode = DrawMode::Simple;
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;

  void Emit(DrawEmitter& out, const Camera& camera) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Vec2 size_{1, 1};
};

}  // namespace engine
