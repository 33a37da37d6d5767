#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/LevelCoins.h"
#include "game/LevelCompletion.h"
#include "game/PlayerSteering.h"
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
class ObjectivePanel;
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

// The rules of a level of type "main": the flow that the stage tells about
// every item and about ready, and that puts together the parts of a level's
// play, each of them a class of its own:
//
// - input (`PlayerSteering`): the drag from `inputPivotPosition`, the keys
//   and the stick move the player; `isMoving` while a drag does;
// - the objective (`LevelObjective`): every chest opened and, while the
//   alert is in force, every enemy dead; when the last enemy of an alert
//   dies the alert ends (and with it the overlay and the music);
// - the objective on screen (`ObjectivePanel`): the markers in the
//   objective row, unlocked left to right, and the objective text;
// - the exit (`ExitDoor`): the last door spawned, unlocked while the
//   objective is cleared and locked otherwise; any door completes the level;
// - the navigation (`NavigationBuild`), built after the first physics step
//   that follows the stage's ready call;
// - the coins (`LevelCoins`): every coin of the level's opened chests is the
//   player's once the level is complete; the counter shows the banked total
//   (`Vey::Coins`) plus the coins that have reached the player so far;
// - completion (`LevelCompletion`): recorded, the next level selected (level
//   1 after the last of all chapters), the coins banked, the level complete
//   moment of `completeSeconds`, then the reload;
// - the restart after death (`DeathRestart`): a release of the pointer once
//   the death animation is 0.9 played restarts the level.
//
// Each frame: the input, the end of an alert whose enemies are all dead, the
// door, the restart; nothing once the level is complete.
class MainFlow : public Plexa::Flow {
 public:
  bool isMoving = false;
  engine::Vec3 inputPivotPosition{0, 0, 0};
  engine::Ref<Items::Door> door;
  std::vector<engine::Ref<Items::Actor>> allEnemy;
  std::vector<engine::Ref<Items::Chest>> allChest;
  std::vector<engine::Ref<ChestUI>> allChestUI;
  int32_t chestUnlockIndex = -1;  // the last unlocked marker; -1 while no chest is open

  // --- flow template settings ---
  engine::Ref<engine::NavSurface> navigationSurface;
  engine::Ref<engine::UiRect> containerChestUI;  // the objective row
  const engine::Template* chestUITemplate = nullptr;
  float chestUISpacing = 120;  // canvas units between the markers' centres; 0 stacks them
  engine::Ref<engine::Text> textObjective;
  engine::Ref<engine::Object> retryHint;  // shown once a tap restarts the level
  engine::Ref<CoinCounter> coinCounter;
  engine::Ref<LevelCompletePanel> completePanel;
  engine::Ref<DoorArrow> doorArrow;       // given the exit door at ready
  float completeSeconds = 1.5f;            // seconds of the level complete moment; 0 or less reloads at once

  // The pointer's current screen position as (x, 0, y) in pixels.
  static engine::Vec3 TouchPosition() { return PlayerSteering::TouchPosition(); }
  // Where the keys (W A S D and the arrows) and a controller's stick (off a
  // small dead zone) steer, as a screen direction (x, 0, y) of length 1;
  // zero when they do not.
  static engine::Vec3 SteeringKeysDirection() { return PlayerSteering::SteeringKeysDirection(); }
  static constexpr float StickDeadZone = PlayerSteering::StickDeadZone;
  // The level after `level`: the next one, or 1 after the last of all chapters.
  static int64_t NextLevel(int64_t level) { return LevelCompletion::NextLevel(level); }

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
  bool IsCompleting() const { return completion_.IsCompleting(); }
  // Coins of the opened chests, and those of them that have reached the player.
  int64_t LevelCoins() const { return coins_.Level(); }
  int64_t CoinsCollected() const { return coins_.CollectedCount(); }

 private:
  friend class Ombrel::ObjectivePanel;
  void ChestOpened(int coins);  // a chest's interaction completed, with its coins
  void ShowCoins();
  Ombrel::LevelCoins coins_;
  PlayerSteering steering_;
  LevelCompletion completion_;
  bool navigationBuilt_ = false;
};

}  // namespace Ombrel::Flows
