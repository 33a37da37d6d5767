// Level 1's objectives in the real game, set up for a look:
//   flow_demo --set scene=NAME [--screenshot FILE] [--headless] [--frames N]
//   open    the player stands at the first chest: the progress ring fills
//           (1.5 s, about frame 95), the chest springs open, coins burst
//           (frames 100 to 160)
//   coins   the same; from about frame 250 the coins fly into the player
//   row     two chests opened already (two markers lit in the objective
//           row), the player at the third one, its ring filling
//   door    every chest open: the player before the exit as it unlocks
//           (its rays and sign at once, the shake for 0.2 s)
//   list    the level list opened over the level
//   dead    the player falls; "tap to retry" shows from about frame 60
#include <cstdio>
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "game/GameController.h"
#include "game/LevelList.h"
#include "game/MainFlow.h"
#include "items/Chest.h"
#include "items/Interactable.h"
#include "support/GameDemo.h"

using engine::Vec3;

namespace {

// Places the player (and opens chests) once level 1 is ready.
class Director : public engine::Component {
 public:
  std::string scene;
  void Update() override {
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    Ombrel::Items::Actor* player = Ombrel::Actors::Player::PlayerActor();
    if (staged_ || !game || !game->stage || !game->stage->IsReady() || !player) return;
    auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow());
    if (!flow || flow->allChest.size() < 3) return;
    staged_ = true;
    auto open = [&](size_t i) {
      if (Ombrel::Items::Chest* c = flow->allChest[i].Get()) c->GetInteractable()->OnComplete().Invoke();
    };
    if (scene == "open" || scene == "coins") {
      // Beside it, so that the chest shows.
      player->GetTransform().SetPositionAndRotation(Vec3(1.55f, 0, 1.5f), engine::math::Euler(0, 90, 0));
    } else if (scene == "row") {
      open(0);
      open(1);
      player->GetTransform().SetPosition(Vec3(2.5f, 0, 15.2f));
    } else if (scene == "door") {
      for (size_t i = 0; i < 3; ++i) open(i);
      player->GetTransform().SetPosition(Vec3(0.5f, 0, 18));
    } else if (scene == "list") {
      for (engine::Object* root : game->GameObject().GetScene()->RootObjects())
        if (auto* list = root->GetComponentInChildren<Ombrel::LevelList>()) list->Open();
    } else if (scene == "dead") {
      player->Kill();
    }
  }

 private:
  bool staged_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::AppOptions> parsed = demo::ParseOptions(argc, argv);
  if (!parsed) return 2;
  engine::AppOptions& options = *parsed;
  const std::string scene = demo::Setting(options, "scene", "open");
  if (scene != "open" && scene != "coins" && scene != "row" && scene != "door" && scene != "list" &&
      scene != "dead") {
    std::fprintf(stderr, "unknown scene %s (open, coins, row, door, list, dead)\n", scene.c_str());
    return 2;
  }
  return demo::RunGame(options, Ombrel::LevelChoice::Normal(), [scene](engine::Runtime& rt) {
    rt.CreateObject("FlowDemo")->AddComponent<Director>()->scene = scene;
  });
}
