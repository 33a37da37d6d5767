#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel {

// A pooled bar floating over an actor that shows its health as a filled
// fraction. It follows the actor's position (not its rotation) and gives
// itself back to the spawner in the frame its actor dies.
class HealthBar : public engine::Component {
 public:
  struct Style {
    std::shared_ptr<engine::Sprite> spriteBackground;
    std::shared_ptr<engine::Sprite> spriteForeground;
  };

  // Where the bar floats relative to the actor's position.
  engine::Vec3 offset{0, 2.5f, 0};
  engine::Ref<Items::Actor> actor;
  // Index 0 is the default look, index 1 the player's.
  std::vector<Style> styles;
  engine::Ref<engine::Image> imageBackground;
  // Drawn by its fill amount (0 to 1).
  engine::Ref<engine::Image> imageForeground;

  // Binds the bar to `actor` with the default offset (0, 2.5, 0).
  void Initialize(Items::Actor* actor);
  void Initialize(Items::Actor* actor, const engine::Vec3& offset);
  // Puts on the sprites of styles[style]; an index without a style is
  // refused with a warning and the look is left as it is.
  void SetStyle(int style);

  void Update() override;
  void LateUpdate() override;
};

}  // namespace Ombrel
