// The gunplay and the stealth kill in the real game on level 4, with stand-in
// enemies (red, the guards' look) placed by this demo:
//   combat_demo --set scene=NAME [--screenshot FILE] [--headless] [--frames N]
//   fight    the alert in force: the standing player shoots two enemies in
//            the fight stretch, one behind cover (shots in flight, hits on
//            the enemy and the wall, damage numbers, the target's ring)
//   aim      an enemy draws its aim line at the player and fires at him
//   stealth  the player walks up behind an idle enemy in the grass and stops:
//            the silent kill (about frame 60; the victim falls over 1 s)
#include <cstdio>
#include <optional>
#include <string>

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "templates/ActorTemplates.h"
#include "game/GameController.h"
#include "support/GameDemo.h"

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;

namespace {

constexpr int64_t kLevel = 4;

// Dies when its health runs out; with `shootEvery` above 0 it aims a line at
// the player and fires at him at that period.
class DemoEnemy : public engine::Component {
 public:
  float shootEvery = 0;
  void Update() override {
    auto* actor = GetComponent<Actor>();
    if (actor->IsDead()) {
      if (auto* aim = GetComponent<Ombrel::Actors::Aim>()) aim->ClearLines();
      return;
    }
    if (actor->GetSV(Ombrel::Items::StatValue::Health) <= 0) {
      actor->Kill();
      return;
    }
    Actor* player = Ombrel::Actors::Player::PlayerActor();
    auto* aim = GetComponent<Ombrel::Actors::Aim>();
    if (shootEvery <= 0 || !player || !aim) return;
    if (aim->allLines.empty()) {
      aim->LockTarget(&player->GetTransform(), true);
      aim->Draw("aim_1", &GetTransform(), &player->GetTransform());
      actor->SetMotion(Ombrel::Actors::Motion::Aim);
    }
    clock_ += engine::Time::DeltaTime();
    if (clock_ >= shootEvery && aim->AngleToTarget() < 3) {
      clock_ = 0;
      const Vec3 muzzle = GetTransform().TransformPoint(Vec3(0.12f, 1.42f, 0.95f));
      aim->FireProjectileForward(actor, "projectile_1", muzzle, GetTransform().Forward(), 10);
    }
  }

 private:
  float clock_ = 0;
};

Actor* Enemy(engine::Runtime& rt, const Vec3& at, float yaw) {
  constexpr const char* kPath = "Demo/Enemy";
  if (!engine::Resources::Has(kPath))
    engine::Resources::Register(kPath, [](Object& root) {
      using Ombrel::CharacterRigs;
      Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
      CharacterRigs::HumanoidLook look;
      look.body = engine::Color(0.82f, 0.22f, 0.2f, 1);
      CharacterRigs::BuildHumanoid(root, CharacterRigs::Weapon::Pistol, look);
      auto* animator = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
      animator->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Pistol);
      animator->mixDuration = CharacterRigs::kMixDuration;
      root.AddComponent<Actor>();
      root.AddComponent<Ombrel::Actors::Aim>();
      root.AddComponent<DemoEnemy>();
    });
  Object* o = rt.Instantiate(*engine::Resources::Load(kPath));
  o->GetTransform().SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
  return o->GetComponent<Actor>();
}

// Waits for the level, then sets the scene up; drives the player where the
// scene needs it.
class Director : public engine::Component {
 public:
  std::string scene;
  void Update() override {
    Ombrel::GameController* game = Ombrel::GameController::Instance();
    Actor* player = Ombrel::Actors::Player::PlayerActor();
    if (!game || game->CurrentLevel() != kLevel || !game->stage || !game->stage->IsReady() ||
        !player)
      return;
    engine::Runtime& rt = GetRuntime();
    if (!staged_) {
      staged_ = true;
      if (scene == "fight") {
        player->GetTransform().SetPosition(Vec3(0.5f, 0, 14.5f));
        Enemy(rt, Vec3(-1.8f, 0, 20), 170);
        Enemy(rt, Vec3(2.2f, 0, 20.5f), 190);
        game->alertDelayDuration = 0.1f;
        game->StartAlert();
      } else if (scene == "aim") {
        player->GetTransform().SetPosition(Vec3(-1, 0, 14));
        Enemy(rt, Vec3(0, 0, 20.5f), 190)->GetComponent<DemoEnemy>()->shootEvery = 0.45f;
      } else if (scene == "stealth") {
        player->GetTransform().SetPositionAndRotation(Vec3(-4, 0, 1.5f), engine::math::Euler(0, 90, 0));
        Enemy(rt, Vec3(-1.2f, 0, 1.5f), 90);  // looking away
      }
      return;
    }
    if (scene == "stealth") {
      // Across the grass for 0.65 s, then stand just behind the enemy.
      elapsed_ += engine::Time::DeltaTime();
      if (elapsed_ < 0.65f)
        player->Walk(Vec3(1, 0, 0), true);
      else if (!stopped_) {
        stopped_ = true;
        player->StopMovement();
      }
    }
  }

 private:
  bool staged_ = false, stopped_ = false;
  float elapsed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<engine::AppOptions> parsed = demo::ParseOptions(argc, argv);
  if (!parsed) return 2;
  engine::AppOptions& options = *parsed;
  const std::string scene = demo::Setting(options, "scene", "fight");
  if (scene != "fight" && scene != "aim" && scene != "stealth") {
    std::fprintf(stderr, "unknown scene %s (fight, aim, stealth)\n", scene.c_str());
    return 2;
  }
  return demo::RunGame(options, Ombrel::LevelChoice::Shipped(kLevel), [scene](engine::Runtime& rt) {
    rt.CreateObject("CombatDemo")->AddComponent<Director>()->scene = scene;
  });
}
