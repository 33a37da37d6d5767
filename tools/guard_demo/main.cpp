// The guards and the dog in the real game, on the shipped levels 6 and 7:
//   guard_demo --set enemy=melee|ranged|dog --set phase=patrol|alerted|attack|dead
//              [--screenshot FILE] [--headless] [--frames N]
//   patrol   the player stands aside; the enemy walks its route, cone drawn
//   alerted  the alarm is up but the alert not yet in force (guards under
//            their markers; the dog patrols on)
//   attack   on alert, the player (holding his fire) stands in front of it:
//            the swing, the burst with its warning line, the leap
//   dead     the enemy is killed in front of him and lies there
// A screenshot at about frame 100 shows each phase well.
#include <cstdio>
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/GameController.h"
#include "stage/Stage.h"
#include "support/GameDemo.h"

using engine::Vec3;
using Ombrel::Items::Actor;

namespace {

struct Staging {
  const char* name;
  int64_t level;
  const char* id;       // the enemy's item id in that level
  Vec3 aside;           // where the player watches it patrol from
  Vec3 inFront;         // where he stands to be attacked
};
const Staging kStagings[] = {
    {"melee", 6, "hall_guard", Vec3(1.5f, 0, -2.5f), Vec3(-1.5f, 0, 4)},
    {"ranged", 6, "gallery_guard", Vec3(0, 0, 8), Vec3(-1, 0, 11)},
    {"dog", 7, "dog_1", Vec3(-2.5f, 0, -4), Vec3(3, 0, -1.5f)},
};

class Director : public engine::Component {
 public:
  const Staging* staging = nullptr;
  std::string phase;

  void Update() override {
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    Actor* player = Ombrel::Actors::Player::PlayerActor();
    if (!game || game->CurrentLevel() != staging->level || !game->stage || !game->stage->IsReady() || !player) return;
    auto* enemy = dynamic_cast<Ombrel::Actors::Enemy*>(game->stage->FindItemByID(staging->id));
    if (!enemy) return;
    clock_ += engine::Time::DeltaTime();
    if (!staged_) {
      staged_ = true;
      const bool close = phase == "attack" || phase == "dead";
      player->GetTransform().SetPosition(close ? staging->inFront : staging->aside);
      if (close) {
        // He holds his fire and kills nobody: the enemy shows what it does.
        player->GameObject().GetComponent<Ombrel::Actors::Player>()->SetEnabled(false);
        game->alertDelayDuration = 0.1f;
        game->StartAlert();
      }
      return;
    }
    if (phase == "alerted" && !game->IsAlertExecuted() && clock_ > 0.8f) {
      game->alertDelayDuration = 100;  // raised, not yet in force
      game->StartAlert();
    }
    if (phase == "dead" && clock_ > 0.5f && !enemy->GetActor()->IsDead())
      enemy->GetActor()->DamageSV(Ombrel::Items::StatValue::Health, 1000);
  }

 private:
  bool staged_ = false;
  float clock_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::AppOptions> parsed = demo::ParseOptions(argc, argv);
  if (!parsed) return 2;
  engine::AppOptions& options = *parsed;
  const std::string enemy = demo::Setting(options, "enemy", "melee");
  const std::string phase = demo::Setting(options, "phase", "patrol");
  const Staging* staging = nullptr;
  for (const Staging& s : kStagings)
    if (enemy == s.name) staging = &s;
  if (!staging || (phase != "patrol" && phase != "alerted" && phase != "attack" && phase != "dead")) {
    std::fprintf(stderr, "enemy: melee, ranged or dog; phase: patrol, alerted, attack or dead\n");
    return 2;
  }
  return demo::RunGame(options, Ombrel::LevelChoice::Shipped(staging->level), [staging, phase](engine::Runtime& rt) {
    auto* d = rt.CreateObject("GuardDemo")->AddComponent<Director>();
    d->staging = staging;
    d->phase = phase;
  });
}
