#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// Keeps the "number" placeholder of its localized label at the number of the
// level being played (the game controller's current level), or at what the
// selection shows it as (GameController::ShownAs): a number the same way, a
// name in place of the whole label, in capitals. Writes the label only when
// that changes.
class LevelTitle : public engine::Component {
 public:
  engine::Ref<Mirel::LocalizedText> label;  // the object's own when not set

  void Awake() override;
  void Update() override;

 private:
  std::string id_;  // the label's own text id
  int64_t shownLevel_ = 0;
  std::string shownAs_;
};

}  // namespace Ombrel
