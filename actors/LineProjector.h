#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace Ombrel::Actors {

// A pooled thin line on the floor, 0.02 above its start, from a point on a
// character towards a target (drawn flat, whatever the target's height) or
// along a direction, ending at the first level wall ("Default" layer, trigger
// volumes ignored) or `raycastDistance` units away. Given back to the pool,
// it forgets its start, target and direction. Allocates nothing per frame.
class LineProjector : public engine::Component {
 public:
  engine::Ref<engine::Object> startTransform;
  engine::Ref<engine::Object> targetTransform;  // none: along `direction`
  engine::Vec3 direction{0, 0, 0};              // horizontal unit direction
  engine::Ref<engine::LineRenderer> lineRenderer;
  float raycastDistance = 50;  // world units the line reaches when no wall stops it; 0 draws none

  void Initialize(engine::Transform* start, engine::Transform* target);
  void Initialize(engine::Transform* start, const engine::Vec3& direction);

  // Finds the line drawer and gives it its two points when the object is
  // made, so a pooled line allocates nothing when it first goes out.
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
};

}  // namespace Ombrel::Actors
