// Two watchers in the real game scene: one standing at a corner, its cone
// cut by a wall, the other patrolling a route past a wall so its cone sweeps
// with it; the player below them. The level is compiled from the source
// below into a data folder of its own, then played by the game's scenes.
//   sight_demo [--screenshot FILE] [--size WxH] [--headless] [--frames N] [--set routes=1]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "actors/FindActor.h"
#include "actors/SimpleAnimator.h"
#include "actors/Waypoints.h"
#include "actors/ai/Brain.h"
#include "actors/ai/Idle.h"
#include "actors/ai/Patrol.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "support/GameDemo.h"
#include "templates/ActorTemplates.h"
#include "templates/GameTemplates.h"
#include "templates/SightTemplates.h"

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;

namespace {

constexpr const char* kLevel = R"({
  "levelType": "main",
  "items": [
    {"template": "Ground", "position": [-5, 0, -6], "payload": {"size": {"x": 10, "y": 24}}},
    {"template": "Player", "id": "player", "position": [1.5, 0, -2], "rotation": 0},
    {"template": "WallVertical", "position": [-4.5, 0, -6], "payload": {"size": 24}},
    {"template": "WallVertical", "position": [4.5, 0, -6], "payload": {"size": 24}},
    {"template": "WallHorizontal", "position": [0, 0, -5.5], "payload": {"size": 8}},
    {"template": "WallVertical", "position": [-0.5, 0, 1], "payload": {"size": 3}},
    {"template": "WallHorizontal", "position": [2, 0, 6.5], "payload": {"size": 4}},
    {"template": "WallHorizontal", "position": [0, 0, 17.5], "payload": {"size": 8}},
    {"template": "Waypoints", "id": "route", "payload": {
      "points": [{"x": -2.8, "y": 0, "z": 8.5}, {"x": 2.8, "y": 0, "z": 8.5}, {"x": 2.8, "y": 0, "z": 11.5}],
      "waitDuration": [0.8, 0.8, 0.8], "rotationInDegree": [150, 210, 270]}}
  ]
})";

// Owns a watcher's brain: idle, or patrolling a route, updated every frame
// while the watcher lives; its agent waits while the watcher stands.
class DemoWatcher : public engine::Component {
 public:
  engine::Ref<Ombrel::Items::Waypoints> route;
  void Start() override {
    actor_ = GetComponent<Actor>();
    brain_ = std::make_unique<Ombrel::AI::Brain<Actor>>(*actor_, std::make_shared<Ombrel::AI::States::Idle>());
    if (route && !route->data.empty()) brain_->ChangeState<Ombrel::AI::States::Patrol>(route.Get());
  }
  void Update() override {
    if (!brain_ || actor_->IsDead()) return;
    if (engine::NavAgent* agent = actor_->Agent()) agent->SetStopped(!actor_->IsMoving());
    brain_->Update();
  }

 private:
  Actor* actor_ = nullptr;
  std::unique_ptr<Ombrel::AI::Brain<Actor>> brain_;
};

void Watcher(engine::Runtime& rt, const Vec3& at, float yaw, Ombrel::Items::Waypoints* route) {
  engine::Template t{"Demo/Watcher", "Watcher", [route](Object& root) {
                       Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
                       Ombrel::CharacterRigs::HumanoidLook look;
                       look.body = engine::Color(0.80f, 0.25f, 0.22f, 1);
                       Ombrel::CharacterRigs::BuildHumanoid(root, Ombrel::CharacterRigs::Weapon::Baton, look);
                       auto* a = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
                       a->states = Ombrel::CharacterRigs::HumanoidStates(Ombrel::CharacterRigs::Weapon::Baton);
                       a->mixDuration = Ombrel::CharacterRigs::kMixDuration;
                       root.AddComponent<engine::NavAgent>()->radius = 0.35f;
                       Ombrel::AddSight(root, Ombrel::SightLook::MeleeGuard());
                       root.AddComponent<DemoWatcher>()->route = route;
                       root.AddComponent<Actor>();
                     }};
  Object* o = rt.Instantiate(t);
  o->GetTransform().SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
}

// Waits for the level, then builds its navigation mesh and adds the two
// watchers.
class DemoDirector : public engine::Component {
 public:
  void Update() override {
    if (done_) return;
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    if (!game || !game->stage || !game->stage->IsReady()) return;
    done_ = true;
    engine::Runtime& rt = GetRuntime();
    rt.CreateObject("Navigation")->AddComponent<engine::NavSurface>()->BuildNavMesh();
    Watcher(rt, Vec3(-3.2f, 0, 3.2f), 115, nullptr);
    Watcher(rt, Vec3(-2.8f, 0, 8.5f), 90, dynamic_cast<Ombrel::Items::Waypoints*>(game->stage->FindItemByID("route")));
  }

 private:
  bool done_ = false;
};

// The level as the game reads it, in a data folder of its own, beside the
// game's own configuration.
bool WriteData(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::create_directories(dir / "Config", ignored);
  std::filesystem::copy_file(engine::Storage::DataFolder() / "Config/app.json", dir / "Config/app.json",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  Object* root = scratch.CreateObject("Stage");
  auto* stage = root->AddComponent<Plexa::Stage>();
  try {
    const auto bytes =
        Plexa::LevelSource::Compile(kLevel, "sight demo", *stage, Plexa::ItemInstantiator::Func());
    return engine::Storage::WriteAllBytes(dir / "Levels/main/level_1.txt", bytes.data(), bytes.size()) &&
           engine::Storage::WriteAllText(dir / "Chapters/main.json",
                                         R"({"chapters": [{"levelType": "main", "levelCount": 1}]})");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::AppOptions> parsed = demo::ParseOptions(argc, argv);
  if (!parsed) return 2;
  engine::AppOptions& options = *parsed;
  Ombrel::Items::Waypoints::showRoutes = demo::Setting(options, "routes", "0") != "0";
  const auto dir = std::filesystem::temp_directory_path() / ("sight_demo_" + std::to_string(getpid()));
  if (!WriteData(dir)) return 1;
  options.dataDir = dir.string();

  const int code = demo::RunGame(options, [](engine::Runtime& rt) {
    rt.CreateObject("Demo")->AddComponent<DemoDirector>();
  });
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return code;
}
