#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace Mirel {

// Rotating light rays on the interface: `segmentCount` rays around the
// rectangle's centre, each `lightFactor` radians wide, in the graphic's colour
// at the centre fading to clear at the rectangle's edge. While enabled it
// turns about its z axis at `velocity` degrees a second, on scaled or
// unscaled time; with `intro` it first grows from nothing to full size over
// `introDuration` seconds. Takes no touches.
class SpinningLight : public engine::Graphic {
 public:
  enum class UpdateType { Normal = 0, UnscaledTime = 1 };

  UpdateType updateType = UpdateType::Normal;
  int segmentCount = 30;  // rays around the circle; 0 or less draws none
  float lightFactor = 0;  // radians
  float velocity = 0;     // degrees per second
  bool intro = false;
  float introDuration = 0;  // seconds

  SpinningLight() { raycastTarget = false; }
  void OnEnable() override;
  void Populate(engine::DrawEmitter& out, const engine::UiRect::Rect& r, const engine::Mat4& toWorld) override;

 private:
  float Step() const;
  engine::Routine Spin();
  engine::Routine Intro();
};

}  // namespace Mirel
