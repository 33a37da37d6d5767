#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}  // namespace engine

namespace Ombrel {

// Spares the drawing of the world an opaque plate of the interface hides.
// While the plate shows (its object active, its Image enabled, plain and
// opaque) and, as last laid out for the screen's present size, it spans the
// screen's whole width along its top or bottom edge, the main camera draws
// only the rows beside it; otherwise, and once the plate goes, the camera
// draws the whole screen again. Needs an Image on its object, a child of a
// root screen canvas. Allocates nothing.
class CoverPlate : public engine::Component {
 public:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // What the camera may leave out now: the rows [0, below) and [above, 1)
  // of the screen, as fractions of its height (below 0 and above 1: none).
  bool Covered(float& below, float& above) const;
  void Release();

  engine::Ref<engine::Camera> camera_;  // the camera told, while it is told
};

}  // namespace Ombrel
