#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Ombrel::Items {
class Actor;
}  // namespace Ombrel::Items

namespace Ombrel {

// A pooled flat marker lying on the ground under an actor. Under an enemy it
// shows only while that enemy is the player's combat target; under the
// player it stays shown.
class Indicator : public engine::Component {
 public:
  // The local scale the object had when it was last enabled.
  engine::Vec3 originalScale{1, 1, 1};
  // Placement relative to the followed transform, just above the ground.
  engine::Vec3 offset{0, 0.02f, 0};
  // The actor on the followed transform, if it has one.
  engine::Ref<Items::Actor> actor;
  // Index 0 default, index 1 the player's.
  std::vector<std::shared_ptr<engine::Sprite>> styles;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // Follows `transform` (and the actor on it, if any), stretches the marker
  // on y by the camera's sprite projection scale, then takes style 0.
  void Initialize(engine::Transform* transform);
  // Puts on styles[index]; an index without a sprite is refused with a
  // warning.
  void SetStyle(int index);
  // What the indicator stays under, or null once that object is gone.
  engine::Transform* TransformToFollow() const;

  // The transform of the player's current combat target, or null when there
  // is none (or no player in the scene).
  static engine::Transform* PlayerCombatTargetTransform();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::Object> transformToFollow_;
};

}  // namespace Ombrel
