#pragma once
#include <cstdint>

#include "engine/core/Routine.h"

namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel {

class LevelCoins;

// The end of a main level won: the completion recorded
// (`Vey::Level::Complete(level, 0, 0)`), the next level selected (level 1
// after the last of all chapters), the stage's `OnCompleted` raised and the
// level's coins banked at once; then the level complete moment (the flow's
// `completeSeconds` of game time, the player standing, the complete panel
// counting the coins; 0 or less skips it) and the reload of the game scene.
// Once per level: a second call, or one while the scene is being reloaded,
// does nothing.
class LevelCompletion {
 public:
  // The level after `level`: the next one, or 1 after the last of all chapters.
  static int64_t NextLevel(int64_t level);

  void Complete(Flows::MainFlow& flow, const LevelCoins& coins);
  // The level complete moment is running (the reload follows).
  bool IsCompleting() const { return completing_; }

 private:
  static engine::Routine ReloadAfter(float seconds);
  bool completing_ = false;
};

}  // namespace Ombrel
