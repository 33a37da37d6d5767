#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Sequence;
class WorldText;
class Transform;
}  // namespace engine

namespace Ombrel {

// A pooled damage number: it pops out of a hit actor, hops sideways along a
// half sine arc, fades, and gives itself back to the spawner 0.7 seconds
// after it started. The object sits at the followed transform plus
// `positionOffset`; the hop moves the text object inside it. Each number
// keeps one sequence, made when the number wakes (as its pool prewarms it),
// paused while it is in the pool and restarted by Initialize, so a hit
// allocates nothing.
class DamageUI : public engine::Component {
 public:
  static constexpr float kLifetime = 0.7f;

  engine::Ref<engine::Sequence> sequence;
  engine::Vec3 positionOffset{0, 2.75f, 0};  // world units above the followed actor
  float positionOffsetXMaximum = 0.75f;  // world units: the sideways hop is drawn from +-this; 0 hops straight up
  float positionOffsetXRandom = 0;       // this number's drawn hop
  float positionOffsetX = 0;             // where the hop is now
  // World units: the arc's height is drawn between these two (min first).
  float positionOffsetYMultiplierMinimum = 0.5f;
  float positionOffsetYMultiplierMaximum = 0.75f;
  float positionOffsetYMultiplierRandom = 0;  // this number's drawn height
  // Set on the template: the world text, on a child object.
  engine::Ref<engine::WorldText> text;

  void Initialize(engine::Transform* transform, float damage, bool isCritical);
  void Initialize(engine::Transform* transform, const engine::Vec3& positionOffset, float damage, bool isCritical);
  // The followed transform, or null once its object is gone.
  engine::Transform* TransformToFollow() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Places the text on the arc for the hop's current sideways offset.
  void PlaceOnArc(float hopFraction);
  void BuildSequence();

  engine::Ref<engine::Object> transformToFollow_;
  float hopProgress_ = 0;
  float hopFrom_ = 0;
  float hopTo_ = 0;
  float endScale_ = 1;
};

}  // namespace Ombrel
