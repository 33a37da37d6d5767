#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace Ombrel {
namespace Items {
class Door;
}

// Points the way to the exit once it is open: while `door` is unlocked and
// its doorway is off the screen (or under the top bar), `arrow` (a child drawn pointing up) shows
// at the screen's edge, `margin` canvas units in (`topMargin` at the top,
// below the top bar and the objective row, at most 30 % of the height), on the line from the screen's
// middle to the door, and turns to point at it. Hidden otherwise.
// Sits on a rectangle that fills the screen. Allocates nothing per frame.
class DoorArrow : public engine::Component {
 public:
  engine::Ref<Items::Door> door;
  engine::Ref<engine::Object> arrow;
  float margin = 90;
  float topMargin = 330;

  bool IsShowing() const;
  void LateUpdate() override;
};

}  // namespace Ombrel
