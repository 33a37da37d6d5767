// Two watchers in the real game scene: one standing at a corner, its cone
// cut by a wall, the other patrolling a route past a wall so its cone sweeps
// with it; the player below them. The level is compiled from the source
// below at boot and played by the game's scenes.
//   sight_demo [--screenshot FILE] [--size WxH] [--headless] [--frames N] [--set routes=1]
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
#include "game/GameController.h"
#include "stage/Stage.h"
#include "support/GameDemo.h"
#include "templates/ActorTemplates.h"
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

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::AppOptions> parsed = demo::ParseOptions(argc, argv);
  if (!parsed) return 2;
  engine::AppOptions& options = *parsed;
  Ombrel::Items::Waypoints::showRoutes = demo::Setting(options, "routes", "0") != "0";
  return demo::RunGame(options, Ombrel::LevelChoice::Source(kLevel, "sight demo"), [](engine::Runtime& rt) {
    rt.CreateObject("Demo")->AddComponent<DemoDirector>();
  });
}
