#include "game/LevelTitle.h"

#include <string>

#include "framework/LocalizedText.h"
#include "game/GameController.h"

namespace Ombrel {

void LevelTitle::Awake() {
  if (!label) label = GetComponent<Mirel::LocalizedText>();
}

void LevelTitle::Update() {
  const GameController* game = GameController::Instance();
  Mirel::LocalizedText* l = label.Get();
  if (!game || !l || game->CurrentLevel() == shown_) return;
  shown_ = game->CurrentLevel();
  l->SetData("number", std::to_string(shown_));
}

}  // namespace Ombrel
