#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "stage/Flow.h"

namespace engine {
class NavSurface;
class Object;
struct Template;
class Text;
class UiRect;
}  // namespace engine

namespace Ombrel {
class ChestUI;
class CoinCounter;
class DoorArrow;
class LevelCompletePanel;
namespace Items {
class Actor;
class Chest;
class Door;
}  // namespace Items
}  // namespace Ombrel

namespace Ombrel::Flows {

// The rules of a level of type "main".
//
// Input: where the primary pointer goes down is the pivot; any offset from
// it moves the player at full speed in the offset's direction (screen x to
// world x, screen up to world +z), walking before the alarm and running
// after it, until the pointer is released. A press that begins on an
// interface element (a button, an open panel) belongs to the interface and
// neither moves the player nor restarts the level.
//
// Objective: every chest opened (markers in the objective row unlock left to
// right, whichever chest it was) and, while the alert is in force, every
// enemy dead; when the last enemy of an alert dies the alert and the music
// stop. The exit door (the last spawned) is unlocked while the objective is
// cleared and locked otherwise; walking into any door of the level records
// the completion, selects the next level (level 1 after the last of all
// chapters) and reloads the game scene. After the player's death a release
// of the pointer once the death animation is 0.9 played restarts the level.
//
// Coins: every coin of the level's opened chests is the player's once the
// level is complete. The counter shows the banked total (`Vey::Coins`) plus
// the coins that have reached the player so far; completing the level banks
// the level's coins at once (beside recording the completion), then holds the
// level for `completeSeconds` of game time, the player standing, while the
// complete panel counts them, and only then reloads.
//
// The navigation of the level is built after the first physics step that
// follows the stage's ready call.
class MainFlow : public Plexa::Flow {
 public:
  bool isMoving = false;
  engine::Vec3 inputPivotPosition{0, 0, 0};
  engine::Ref<Items::Door> door;
  std::vector<engine::Ref<Items::Actor>> allEnemy;
  std::vector<engine::Ref<Items::Chest>> allChest;
  std::vector<engine::Ref<ChestUI>> allChestUI;
  int32_t chestUnlockIndex = -1;

  // --- flow template settings ---
  engine::Ref<engine::NavSurface> navigationSurface;
  engine::Ref<engine::UiRect> containerChestUI;  // the objective row
  const engine::Template* chestUITemplate = nullptr;
  float chestUISpacing = 120;  // canvas units between the markers' centres
  engine::Ref<engine::Text> textObjective;
  engine::Ref<engine::Object> retryHint;  // shown once a tap restarts the level
  engine::Ref<CoinCounter> coinCounter;
  engine::Ref<LevelCompletePanel> completePanel;
  engine::Ref<DoorArrow> doorArrow;       // given the exit door at ready
  float completeSeconds = 1.5f;            // the level complete moment; 0 reloads at once

  // The pointer's current screen position as (x, 0, y) in pixels.
  static engine::Vec3 TouchPosition();
  // Where the keys (W A S D and the arrows) and a controller's stick (off a
  // small dead zone) steer, as a screen direction (x, 0, y) of length 1;
  // zero when they do not.
  static engine::Vec3 SteeringKeysDirection();
  static constexpr float StickDeadZone = 0.25f;
  // The level after `level`: the next one, or 1 after the last of all chapters.
  static int64_t NextLevel(int64_t level);

  void OnItemSpawned(Plexa::Item& item) override;
  void OnReady() override;
  void Update() override;

  // Whether every chest is open and no alert with living enemies is in force.
  bool IsObjectiveCleared() const;
  // Ends an alert in force once no enemy of the level lives (the alarm's end
  // stops the overlay and the music); run each frame before the door.
  void EndAlertOnceEnemiesAreDead();
  void OnChestUnlocked();
  void CompleteLevel();
  bool IsNavigationBuilt() const { return navigationBuilt_; }
  // The level is complete and its moment is running (the reload follows).
  bool IsCompleting() const { return completing_; }
  // Coins of the opened chests, and those of them that have reached the player.
  int64_t LevelCoins() const { return levelCoins_; }
  int64_t CoinsCollected() const { return coinsCollected_; }

 private:
  void ReadInput();
  void Steer(const engine::Vec3& direction);
  void AnimateObjectiveText();
  void RestartAfterDeath();
  bool AnyEnemyAlive() const;
  engine::Routine BuildNavigation();
  engine::Routine FinishLevel();
  void ShowCoins();
  bool pressOnInterface_ = false;
  bool keysSteering_ = false;  // the keys or the stick move the player
  bool navigationBuilt_ = false;
  bool completing_ = false;
  int64_t levelCoins_ = 0;
  int64_t coinsCollected_ = 0;
};

}  // namespace Ombrel::Flows
