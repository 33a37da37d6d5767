/*
 * Works out afresh on each call whether a dead player may restart, keeping no state of its own.
 * The hint follows that result, then a pointer release notifies the stage before the retry.
 */
#include "game/DeathRestart.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "stage/Stage.h"

namespace Ombrel {

void DeathRestart::Update(Flows::MainFlow& flow, bool pressOnInterface) {
  const Items::Actor* player = Actors::Player::PlayerActor();
  const Actors::SimpleAnimator* animator = player ? player->Animator() : nullptr;
  const bool canRestart = player && player->IsDead() && animator && animator->CurrentStateProgress() >= 0.9f;
  // Runs ahead of the early return so that the hint is also hidden again once restarting is no
  // longer possible.
  if (engine::Object* hint = flow.retryHint.Get(); hint && hint->ActiveSelf() != canRestart)
    hint->SetActive(canRestart);
  if (!canRestart || !engine::Input::PointerUp() || pressOnInterface) return;
  GameController* game = GameController::Instance();
  if (!game) return;
  if (Plexa::Stage* stage = game->stage.Get()) stage->OnFailed.Invoke();
  game->Retry();  // once: the controller's answer to the failure may have come first
}

}  // namespace Ombrel
