/*
 * Answers from the flow's lists and the controller's alert state, keeping nothing itself. An enemy
 * whose reference is empty counts as dead.
 */
#include "game/LevelObjective.h"

#include "actors/Actor.h"
#include "game/GameController.h"
#include "game/MainFlow.h"

namespace Ombrel {

bool LevelObjective::AnyEnemyAlive(const Flows::MainFlow& flow) {
  for (const auto& ref : flow.allEnemy)
    if (const Items::Actor* enemy = ref.Get(); enemy && !enemy->IsDead()) return true;
  return false;
}

void LevelObjective::EndAlertOnceEnemiesAreDead(const Flows::MainFlow& flow) {
  GameController* game = GameController::Instance();
  if (game && game->IsOnAlert() && !AnyEnemyAlive(flow)) game->StopAlert();
}

bool LevelObjective::IsCleared(const Flows::MainFlow& flow) {
  const GameController* game = GameController::Instance();
  if (game && game->IsOnAlert() && AnyEnemyAlive(flow)) return false;
  // With 3 chests the index must reach 2. The size is made signed first, so an empty list gives -1
  // instead of wrapping round.
  return flow.chestUnlockIndex >= static_cast<int32_t>(flow.allChest.size()) - 1;
}

}  // namespace Ombrel
