#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// An interface picture straight from a texture, showing the part `uvRect`
// (x, y, width, height in texture coordinates).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};

  const Texture* MainTexture() const override { return texture.get(); }
  void Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& toWorld) override;
};

}  // namespace engine
