#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// The short "level complete" moment: its object, hidden until Show, pops
// in and counts the level's coins up from 0 in `countSeconds` of game time
// into the {{number}} of `coinsLabel`.
class LevelCompletePanel : public engine::Component {
 public:
  engine::Ref<Mirel::LocalizedText> coinsLabel;
  float countSeconds = 0.8f;

  void Show(int64_t coins);
  bool IsShown() const;
  int64_t Counted() const { return counted_; }

  void Update() override;

 private:
  void Write(int64_t value);
  int64_t coins_ = 0, counted_ = -1;
  float elapsed_ = 0;
};

}  // namespace Ombrel
