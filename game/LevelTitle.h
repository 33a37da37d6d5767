#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// Keeps the "number" placeholder of its localized label at the number of the
// level being played (the game controller's current level). Writes the label
// only when the number changes.
class LevelTitle : public engine::Component {
 public:
  engine::Ref<Mirel::LocalizedText> label;  // the object's own when not set

  void Awake() override;
  void Update() override;

 private:
  int64_t shown_ = 0;
};

}  // namespace Ombrel
