#include "support/GameLevel.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/GameScenes.h"
#include "game/MainFlow.h"
#include "templates/GameTemplates.h"

namespace bench {
namespace {

struct Healer : engine::Component {
  void Update() override {
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    if (!game || !game->stage) return;
    if (auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow()))
      for (const auto& e : flow->allEnemy)
        if (Ombrel::Items::Actor* a = e.Get()) a->ResetSV(Ombrel::Items::StatValue::Health);
    if (Ombrel::Items::Actor* player = Ombrel::Items::Player::PlayerActor())
      player->ResetSV(Ombrel::Items::StatValue::Health);
  }
};

}  // namespace

bool BootLevel(engine::Runtime& rt, int level) {
  Ombrel::DevSwitches::startLevel = level;
  Ombrel::RegisterGameTemplates();
  Ombrel::GameScenes::Register(rt);
  rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  Ombrel::GameController* game = nullptr;
  for (int i = 0; i < 10; ++i) {
    rt.Step(1.0f / 60);
    game = Ombrel::GameController::Instance();
  }
  Ombrel::DevSwitches::startLevel = 0;
  return game && game->CurrentLevel() == level && game->stage && game->stage->IsReady();
}

void StartEndlessFight(engine::Runtime& rt) {
  Ombrel::GameController* game = Ombrel::GameController::Instance();
  if (!game) return;
  engine::Object* keeper = rt.CreateObject("Healer");
  if (engine::Scene* scene = game->GameObject().GetScene()) rt.MoveObjectToScene(keeper, scene);
  keeper->AddComponent<Healer>();
  game->StartAlert();
}

}  // namespace bench
