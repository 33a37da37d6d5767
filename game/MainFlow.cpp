#include "game/MainFlow.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/input/Input.h"
#include "game/GameController.h"

namespace Ombrel::Flows {

engine::Vec3 MainFlow::TouchPosition() {
  const engine::Vec2 p = engine::Input::PointerPosition();
  return {p.x, 0, p.y};
}

void MainFlow::Update() { ReadInput(); }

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
