#pragma once
#include "engine/core/Component.h"

namespace Ombrel {

// Stretches a flat ground sprite once, before its first frame, by the
// camera's sprite projection scale on local y, so that it looks undistorted
// under the tilted camera.
class SpriteScaler : public engine::Component {
 public:
  // The camera extension's SpriteProjectionScale, or, while the scene has no
  // camera extension, the same value for the game's fixed camera pitch.
  static float ProjectionScale();

  void Start() override;
};

}  // namespace Ombrel
