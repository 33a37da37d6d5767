#include "game/DevSwitches.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "progression/Chapter.h"

namespace Ombrel {

void DevSwitches::Update() {
  GameController* game = GameController::Instance();
  if (!game) return;
  elapsed_ += engine::Time::DeltaTime();
  if (startLevel > 0) {
    const int64_t level = startLevel;
    startLevel = 0;
    if (level != game->CurrentLevel()) {
      GameController::SetGameInfo("main", level);
      game->Retry();
      return;
    }
  }
  if (engine::Input::KeyDown(NextLanguageKey) && Mirel::Localization::IsReady()) Mirel::LanguageChoice::ChooseNext();
  if (engine::Input::KeyDown(NextLevelKey)) {
    int64_t next = game->CurrentLevel() + 1;
    const AppController* app = AppController::HasInstance() ? AppController::Instance() : nullptr;
    if (app && app->mainChapter && next > app->mainChapter->LevelCountFromAllChapters()) next = 1;
    GameController::SetGameInfo("main", next);
    game->Retry();
    return;
  }
  const bool timed = alarmAfterSeconds >= 0 && elapsed_ >= alarmAfterSeconds;
  if (timed || engine::Input::KeyDown(AlarmKey)) game->StartAlert();
}

}  // namespace Ombrel
