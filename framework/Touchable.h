#pragma once
#include "engine/ui/Graphic.h"

namespace Mirel {

// An interface graphic that draws nothing yet takes part in touch hit-testing
// like any visible one, so it swallows every touch on the area it covers.
class Touchable : public engine::Graphic {
 public:
  void Populate(engine::DrawEmitter& out, const engine::UiRect::Rect& r, const engine::Mat4& toWorld) override;
};

}  // namespace Mirel
