#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace Ombrel {

// Tints a shadow sprite a uniform translucent black (alpha
// Global::ShadowAlpha) before its first frame: `shadowSprite`, or when that
// is not set the sprite on the same object. Goes on any template.
class Shadow : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> shadowSprite;

  // Also what the editing tools call when they reset the component.
  void Reset();
  void Start() override { Reset(); }
};

}  // namespace Ombrel
