/*
 * Each frame settles first whether the press belongs to the interface, then updates the drag state
 * kept in the flow, and last moves the player from the drag or, without one, from the keys and the
 * stick. The drag state is kept up even while there is no player.
 */
#include "game/PlayerSteering.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/UiInput.h"
#include "game/GameController.h"
#include "game/MainFlow.h"

namespace Ombrel {

engine::Vec3 PlayerSteering::TouchPosition() {
  const engine::Vec2 p = engine::Input::PointerPosition();
  return {p.x, 0, p.y};
}

engine::Vec3 PlayerSteering::SteeringKeysDirection() {
  using engine::Input;
  auto held = [](int a, int b) { return Input::KeyHeld(a) || Input::KeyHeld(b) ? 1.0f : 0.0f; };
  // Opposite keys cancel out: D with A gives 0, which lets the stick be read. D with W gives (1,
  // 0, 1), which normalising turns into about 0.71 on both axes, so diagonals are no faster.
  engine::Vec3 d(held('d', Input::Key::Right) - held('a', Input::Key::Left), 0,
                 held('w', Input::Key::Up) - held('s', Input::Key::Down));
  if (glm::length(d) == 0) {
    const engine::Vec2 stick = Input::Stick();
    if (glm::length(stick) > StickDeadZone) d = engine::Vec3(stick.x, 0, stick.y);
  }
  return engine::math::Normalized(d);
}

void PlayerSteering::Update(Flows::MainFlow& flow) {
  // Asked only in the frame the pointer goes down, so a drag that slides off a button still
  // belongs to the interface.
  if (engine::Input::PointerDown())
    pressOnInterface_ = flow.GetRuntime().GetSystem<engine::UiInput>().IsPointerOverUi();
  Items::Actor* player = Actors::Player::PlayerActor();
  if (pressOnInterface_) {
    if (engine::Input::PointerUp() && flow.isMoving) {
      flow.isMoving = false;
      if (player) player->StopMovement();
    }
    return;
  }
  const engine::Vec3 touch = TouchPosition();
  // Set before the offset is taken, so the offset is zero in the frame of the press and a mere tap
  // moves nobody.
  if (engine::Input::PointerDown()) flow.inputPivotPosition = touch;
  const engine::Vec3 offset = touch - flow.inputPivotPosition;
  if (engine::Input::PointerHeld() && glm::length(offset) > 0) flow.isMoving = true;

  if (engine::Input::PointerUp()) {
    flow.isMoving = false;
    if (player) player->StopMovement();
  }
  if (!player) return;
  if (flow.isMoving) {
    // Back on the pivot the direction is zero and the actor keeps its last one.
    keysSteering_ = false;
    Steer(engine::math::Normalized(offset));
    return;
  }
  const engine::Vec3 keys = SteeringKeysDirection();
  if (glm::length(keys) > 0) {
    // Remembers that the keys or the stick caused the movement, so letting go sends one stop
    // rather than a stop in every idle frame.
    keysSteering_ = true;
    Steer(keys);
  } else if (keysSteering_) {
    keysSteering_ = false;
    player->StopMovement();
  }
}

void PlayerSteering::Steer(const engine::Vec3& direction) {
  Items::Actor* player = Actors::Player::PlayerActor();
  if (!player) return;
  const GameController* game = GameController::Instance();
  if (game && game->IsAlertExecuted())
    player->Run(direction, true);
  else
    player->Walk(direction, true);
}

}  // namespace Ombrel
