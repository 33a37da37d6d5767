#include "game/DevSwitches.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/LanguageChoice.h"
#include "framework/Localization.h"
#include "game/GameController.h"
#include "game/MainFlow.h"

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
    GameController::SetGameInfo("main", Flows::MainFlow::NextLevel(game->CurrentLevel()));
    game->Retry();
    return;
  }
  const bool timed = alarmAfterSeconds >= 0 && elapsed_ >= alarmAfterSeconds;
  if (timed || engine::Input::KeyDown(AlarmKey)) game->StartAlert();
}

}  // namespace Ombrel
