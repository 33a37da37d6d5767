#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace Ombrel {
namespace Flows {
class MainFlow;
}

// Shows where the steering comes from while the player drags: `ring` at
// the point where the finger went down (the pivot the direction is taken
// from) and `knob` toward the finger, at most `knobReach` canvas units out.
// Both hidden while the player is not being steered. Sits on a rectangle
// that fills the screen. Allocates nothing per frame.
class DragRing : public engine::Component {
 public:
  engine::Ref<Flows::MainFlow> flow;
  engine::Ref<engine::Object> ring;
  engine::Ref<engine::Object> knob;
  float knobReach = 70;  // canvas units; 0 keeps the knob on the ring

  bool IsShowing() const;
  void LateUpdate() override;
};

}  // namespace Ombrel
