/*
 * Boots levels for the benchmarks and holds one in a fight that does not end. BootLevel steps a
 * game a fixed number of frames and hands it over only when its level is ready; StartEndlessFight
 * then puts a component into the running level's scene that undoes damage and movement frame by
 * frame. LevelSourceOf works apart from both, turning a level file back into text in a Runtime
 * that lasts only for the call.
 */
#include "support/GameLevel.h"

#include <cstdio>
#include <exception>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace bench {
namespace {

struct Healer : engine::Component {
  bool held = false;
  engine::Vec3 spot{0};
  void Update() override {
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    if (!game || !game->stage) return;
    // A flow of another type leaves the enemies alone, but the player below is still healed.
    if (auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow()))
      for (const auto& e : flow->allEnemy)
        if (Ombrel::Items::Actor* a = e.Get()) a->ResetSV(Ombrel::Items::StatValue::Health);
    if (Ombrel::Items::Actor* player = Ombrel::Actors::Player::PlayerActor()) {
      player->ResetSV(Ombrel::Items::StatValue::Health);
      // Held where he stood, so knock-backs never carry him to a chest.
      engine::Transform& t = player->GetTransform();
      // The spot is taken once, on the first frame that finds a player; after that a shift of 0.03
      // is left alone and one of 0.06 is set back.
      if (!held) spot = t.Position(), held = true;
      if (glm::distance(t.Position(), spot) > 0.05f) t.SetPosition(spot);
    }
  }
};

}  // namespace

std::string LevelSourceOf(int level) {
  const auto bytes =
      engine::Storage::ReadAllBytes(engine::Storage::DataFolder() / "Levels/main" / ("level_" + std::to_string(level) + ".txt"));
  if (!bytes) return {};
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  auto* stage = scratch.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  return Plexa::LevelSource::Dump(*bytes, "level", *stage, Plexa::ItemInstantiator::Func());
}

std::unique_ptr<Ombrel::GameBoot> BootLevel(const Ombrel::LevelChoice& level, int frames) {
  Ombrel::BootOptions options;
  options.level = level;
  options.width = engine::Screen::Width();  // as the benchmark sized it
  options.height = engine::Screen::Height();
  // A save of its own, made new for each boot, so what an earlier run saved
  // (sessions, progress, pacing) never changes what a run does.
  options.freshStore = true;
  try {
    auto boot = std::make_unique<Ombrel::GameBoot>(std::move(options));
    boot->Start();
    // All `frames` steps run even when the level is ready sooner, so a caller's measurements start
    // from the same frame count.
    for (int i = 0; i < frames; ++i) boot->Step();
    if (boot->IsLevelReady()) return boot;
    std::fprintf(stderr, "level %lld was not built\n", static_cast<long long>(boot->PlayedLevel()));
  } catch (const std::exception& e) {
    // A std::exception from the constructor, Start or a step ends here, as a message and a null
    // result.
    std::fprintf(stderr, "%s\n", e.what());
  }
  return nullptr;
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
