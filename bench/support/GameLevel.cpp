#include "support/GameLevel.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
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
    if (auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow()))
      for (const auto& e : flow->allEnemy)
        if (Ombrel::Items::Actor* a = e.Get()) a->ResetSV(Ombrel::Items::StatValue::Health);
    if (Ombrel::Items::Actor* player = Ombrel::Actors::Player::PlayerActor()) {
      player->ResetSV(Ombrel::Items::StatValue::Health);
      // Held where he stood, so knock-backs never carry him to a chest.
      engine::Transform& t = player->GetTransform();
      if (!held) spot = t.Position(), held = true;
      if (glm::distance(t.Position(), spot) > 0.05f) t.SetPosition(spot);
    }
  }
};

}  // namespace

bool WriteOneLevelData(const std::filesystem::path& dir, const std::string& json) {
  std::error_code ignored;
  std::filesystem::create_directories(dir / "Config", ignored);
  std::filesystem::copy_file(engine::Storage::DataFolder() / "Config/app.json", dir / "Config/app.json",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  auto* stage = scratch.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  try {
    const auto bytes = Plexa::LevelSource::Compile(json, "bench level", *stage, Plexa::ItemInstantiator::Func());
    return engine::Storage::WriteAllBytes(dir / "Levels/main/level_1.txt", bytes.data(), bytes.size()) &&
           engine::Storage::WriteAllText(dir / "Chapters/main.json",
                                         R"({"chapters": [{"levelType": "main", "levelCount": 1}]})");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
}

std::string LevelSourceOf(int level) {
  const auto bytes =
      engine::Storage::ReadAllBytes(engine::Storage::DataFolder() / "Levels/main" / ("level_" + std::to_string(level) + ".txt"));
  if (!bytes) return {};
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  auto* stage = scratch.CreateObject("Stage")->AddComponent<Plexa::Stage>();
  return Plexa::LevelSource::Dump(*bytes, "level", *stage, Plexa::ItemInstantiator::Func());
}

bool BootLevel(engine::Runtime& rt, int level) {
  // A save of its own, made new for each boot, so what an earlier run saved
  // (sessions, progress, pacing) never changes what a run does.
  static const std::filesystem::path user = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("ombrel_bench_user_" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("ombrel_bench_user_" + std::to_string(getpid())),
                                  ignored);
    });
    return dir;
  }();
  std::error_code ignored;
  std::filesystem::remove_all(user, ignored);
  engine::Storage::SetPersistentFolder(user);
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
