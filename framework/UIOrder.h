#pragma once
#include "engine/core/Component.h"

namespace Mirel {

// Puts its object at position `index` among its siblings when it is created
// (an index past the last sibling makes it the last).
class UIOrder : public engine::Component {
 public:
  int index = 0;
  void Awake() override;
};

}  // namespace Mirel
