#include "game/MainFlow.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSurface.h"
#include "framework/AudioManager.h"
#include "game/GameController.h"
#include "stage/Item.h"

namespace Ombrel::Flows {

engine::Vec3 MainFlow::TouchPosition() {
  const engine::Vec2 p = engine::Input::PointerPosition();
  return {p.x, 0, p.y};
}

void MainFlow::OnItemSpawned(Plexa::Item& item) {
  // The player's actor is marked only before its first frame: its Player
  // component tells it apart now.
  Items::Actor* actor = item.GetComponent<Items::Actor>();
  if (actor && !actor->IsPlayer() && !actor->IsAlly() && !actor->isPassive && !item.GetComponent<Items::Player>())
    allEnemy.emplace_back(actor);
}

void MainFlow::OnReady() { StartRoutine(BuildNavigation()); }

engine::Routine MainFlow::BuildNavigation() {
  co_await engine::WaitFixedStep();
  if (engine::NavSurface* surface = navigationSurface.Get()) surface->BuildNavMesh();
}

void MainFlow::Update() {
  ReadInput();
  EnemiesCleared();
}

bool MainFlow::EnemiesCleared() {
  GameController* game = GameController::Instance();
  if (!game || !game->IsOnAlert()) return true;
  for (const engine::Ref<Items::Actor>& enemy : allEnemy)
    if (const Items::Actor* a = enemy.Get(); a && !a->IsDead()) return false;
  game->StopAlert();
  Mirel::AudioManager::Instance()->StopMusic();
  return true;
}

void MainFlow::ReadInput() {
  const engine::Vec3 touch = TouchPosition();
  if (engine::Input::PointerDown()) inputPivotPosition = touch;
  const engine::Vec3 offset = touch - inputPivotPosition;
  if (engine::Input::PointerHeld() && glm::length(offset) > 0) isMoving = true;

  Items::Actor* player = Items::Player::PlayerActor();
  if (engine::Input::PointerUp()) {
    isMoving = false;
    if (player) player->StopMovement();
  }
  if (!isMoving || !player) return;
  // Back on the pivot the direction is zero and the actor keeps its last one.
  const engine::Vec3 direction = engine::math::Normalized(offset);
  const GameController* game = GameController::Instance();
  if (game && game->IsAlertExecuted())
    player->Run(direction, true);
  else
    player->Walk(direction, true);
}

}  // namespace Ombrel::Flows
