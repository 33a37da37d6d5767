#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}
namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// The short "level complete" moment: its object, hidden until Show, pops
// in with `clip` (through the audio manager) and counts the level's coins up
// from 0 in `countSeconds` of game time into the {{number}} of `coinsLabel`.
class LevelCompletePanel : public engine::Component {
 public:
  engine::Ref<Mirel::LocalizedText> coinsLabel;
  float countSeconds = 0.8f;  // seconds of game time the count takes; 0 or less shows the total at once
  std::shared_ptr<engine::AudioClip> clip;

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
