/*
 * Ends a won level in a fixed order: progress is recorded and the next level selected first, then
 * the coins are banked, and only then does the panel show and the scene reload. Everything that
 * must last is thus done before the wait begins. The reload goes through GameController::Retry,
 * either at once or from a routine run by the flow.
 */
#include "game/LevelCompletion.h"

#include <algorithm>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Log.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "game/LevelCoins.h"
#include "game/MainFlow.h"
#include "presentation/CoinCounter.h"
#include "presentation/LevelCompletePanel.h"
#include "progression/Chapter.h"
#include "progression/Coins.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "stage/Stage.h"

namespace Ombrel {

int64_t LevelCompletion::NextLevel(int64_t level) {
  const AppController* app = AppController::HasInstance() ? AppController::Instance() : nullptr;
  const int64_t count = app && app->mainChapter ? app->mainChapter->LevelCountFromAllChapters() : 0;
  const int64_t next = level + 1;
  // With 40 levels, 39 leads to 40 and 40 leads back to 1. Without a chapter the count is 0, so
  // level 1 also leads to 1.
  return next > count ? 1 : next;
}

void LevelCompletion::Complete(Flows::MainFlow& flow, const LevelCoins& coins) {
  GameController* game = GameController::Instance();
  if (!game || game->IsRetrying() || completing_) return;  // one completion per level
  const int64_t level = game->CurrentLevel();
  Vey::Level::Complete(level, 0, 0);
  const int64_t next = NextLevel(level);
  Vey::Level::Select(next);
  GameController::SetGameInfo(std::string(Vey::Level::Main), next);
  engine::Log::Info("Level " + std::to_string(level) + " complete; next level " + std::to_string(next));
  if (Plexa::Stage* stage = game->stage.Get()) stage->OnCompleted.Invoke();
  const bool store = Mirel::SecurePrefs::IsInitialized();
  // Read before Add, because the counter's animation starts from the total without this level's
  // coins.
  const int64_t before = store ? Vey::Coins::Total() : 0;
  const int64_t banked = store ? Vey::Coins::Add(coins.Level()) : 0;
  if (flow.completeSeconds <= 0) {
    game->Retry();
    return;
  }
  completing_ = true;
  flow.isMoving = false;
  if (Items::Actor* player = Actors::Player::PlayerActor()) player->StopMovement();
  LevelCompletePanel* panel = flow.completePanel.Get();
  if (panel) panel->Show(coins.Level());
  if (CoinCounter* counter = flow.coinCounter.Get()) {
    // With 100 stored, 30 in the level and 12 collected, the count starts at 112. The cap keeps
    // the start from passing the old total plus the level's coins.
    counter->SetValue(before + std::min(coins.CollectedCount(), coins.Level()));
    counter->CountTo(banked, panel ? panel->countSeconds : 0);
  }
  flow.StartRoutine(ReloadAfter(flow.completeSeconds));
}

engine::Routine LevelCompletion::ReloadAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // The controller is looked up again after the wait, as the one seen before it may be gone.
  if (GameController* game = GameController::Instance()) game->Retry();
}

}  // namespace Ombrel
