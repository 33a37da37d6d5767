#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Sequence;
class Transform;
}  // namespace engine

namespace Ombrel {

// Keeps a spawned mark above a target on the ground plane: each frame it
// moves to the target's x and z at its own height. The fuller Initialize can
// also pop the mark in and out with a two-part scale animation.
class ScaleAndFollow : public engine::Component {
 public:
  engine::Ref<engine::Sequence> sequence;
  // Seconds (>= 0) from the start of the pop to the shrink back to
  // `scaleValue`: the game's alert delay, its usual 1 s unless whoever
  // spawns the mark sets another first.
  float alertDelay = 1.0f;

  // Follows `targetFollow` only (no scale animation).
  void Initialize(engine::Transform* targetFollow);
  // Follows `targetFollow`; unless a sequence exists already or `scaleValue`
  // is the current local scale, scales from `scaleValue` back to the current
  // scale (from `scaleDelay`, over `scaleDuration`) and then, at the game's
  // alert delay (`alertDelay`), to `scaleValue` over 0.2 seconds.
  void Initialize(engine::Transform* targetFollow, const engine::Vec3& scaleValue, float scaleDelay,
                  float scaleDuration);
  // The followed transform, or null once its object is gone.
  engine::Transform* TransformTargetFollow() const;

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Object> transformTargetFollow_;
};

}  // namespace Ombrel
