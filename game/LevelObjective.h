#pragma once

namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel {

// Whether a main level's objective is cleared: every chest of the flow's
// `allChest` opened (`chestUnlockIndex` at the last; a level without chests
// from the start) and no alert in force while an enemy of `allEnemy` lives.
// The queries change nothing; ending the alert is its own call.
class LevelObjective {
 public:
  static bool IsCleared(const Flows::MainFlow& flow);
  static bool AnyEnemyAlive(const Flows::MainFlow& flow);
  // Ends an alert in force once no enemy of the level lives (the alarm's end
  // stops the overlay and the music).
  static void EndAlertOnceEnemiesAreDead(const Flows::MainFlow& flow);
};

}  // namespace Ombrel
