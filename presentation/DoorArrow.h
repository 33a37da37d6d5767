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
// its doorway is outside this object's rectangle (the play area: a door
// under the interface's top bar counts as off the screen), `arrow` (a child
// drawn pointing up) shows at the rectangle's edge, `margin` canvas units in
// (`topMargin` at the top, at most 30 % of the height), on the line from the
// free area's middle to the door, and turns to point at it. Hidden
// otherwise. Allocates nothing per frame.
class DoorArrow : public engine::Component {
 public:
  engine::Ref<Items::Door> door;
  engine::Ref<engine::Object> arrow;
  float margin = 90;     // canvas units in from the sides and the bottom; 0 sits on the edge
  float topMargin = 90;  // canvas units in from the top (at most 30 % of the height)

  bool IsShowing() const;
  void LateUpdate() override;
};

}  // namespace Ombrel
