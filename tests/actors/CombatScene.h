#pragma once
// A small gunplay scene: the game's camera rig with its framing extension
// and noise stage, the spawner with the game's pools, the audio manager, and
// helpers for shooters, walls and test-only enemies.
#include <gtest/gtest.h>

#include <string>

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/audio/AudioDevice.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "support/Harness.h"
#include "support/TestEnemy.h"
#include "templates/GameTemplates.h"
#include "templates/PresentationTemplates.h"

namespace combat_test {

class CombatScene : public ::testing::Test {
 protected:
  testing_support::Harness h;

  void SetUp() override {
    Ombrel::RegisterGameTemplates();
    h.Rt().RegisterScene("CombatTestGame", [](engine::Scene&) {
        engine::Object* cam = engine::Object::Create("VirtualCamera");
        cam->GetTransform().SetPosition(engine::Vec3(0, 14, -11.7f));
        cam->GetTransform().SetRotation(engine::math::Euler(50, 0, 0));
        cam->AddComponent<engine::VirtualCamera>();
        cam->AddComponent<engine::RigNoise>();
        cam->AddComponent<Ombrel::CameraExtension>();
        engine::Object::Create("Spawner")->AddComponent<Mirel::Spawner>()->spawnInfo = Ombrel::GamePoolSpawnInfo();
      });
    h.Rt().LoadSceneNow("CombatTestGame");
    spawner = Mirel::Spawner::Instance();
    ASSERT_NE(spawner, nullptr);
  }

  Mirel::Spawner* spawner = nullptr;

  // A character with an Aim on a body on the "Actor" layer; of the player's
  // side unless `enemy`.
  Ombrel::Actors::Aim* MakeShooter(const engine::Vec3& position, float drift = 0, bool enemy = false) {
    engine::Template t{"Tests/Shooter", "Shooter", [drift](engine::Object& root) {
                         root.SetLayer(engine::Layers::Actor);
                         root.AddComponent<engine::RigidBody>()->SetUseGravity(false);
                         auto* capsule = root.AddComponent<engine::CapsuleCollider>();
                         capsule->SetRadius(0.35f);
                         capsule->SetHeight(1.7f);
                         capsule->SetCenter(engine::Vec3(0, 0.85f, 0));
                         Ombrel::CharacterRigs::BuildHumanoid(root, Ombrel::CharacterRigs::Weapon::Pistol, {});
                         auto* a = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
                         a->states = Ombrel::CharacterRigs::HumanoidStates(Ombrel::CharacterRigs::Weapon::Pistol);
                         root.AddComponent<Ombrel::Items::Actor>();
                         root.AddComponent<Ombrel::Actors::Aim>()->forwardAngleDrift = drift;
                       }};
    engine::Object* o = h.Rt().Instantiate(t);
    o->GetTransform().SetPosition(position);
    auto* aim = o->GetComponent<Ombrel::Actors::Aim>();
    if (!enemy) aim->GetActor()->MarkPlayer();
    return aim;
  }

  // A block of level geometry ("Default" layer, no Actor), 2 high.
  engine::Object* MakeWall(const engine::Vec3& centre, const engine::Vec3& size) {
    engine::Object* o = h.Rt().CreateObject("Wall");
    o->SetLayer(engine::Layers::Default);
    o->GetTransform().SetPosition(engine::Vec3(centre.x, 0, centre.z));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(engine::Vec3(0, size.y * 0.5f, 0));
    return o;
  }

  // The clips the effects source played since the last call, one name each,
  // space-separated.
  std::string TakePlays() {
    auto& device = engine::AudioDevice::Of(h.Rt());
    std::string out;
    for (const auto& p : device.Plays()) out += (out.empty() ? "" : " ") + p.clip;
    device.ClearPlays();
    return out;
  }

  // How many objects of the pool `id` are out.
  int Out(const std::string& id) {
    int n = 0;
    for (const auto& o : spawner->ActiveObjects())
      if (o && o->Name() == id) ++n;
    return n;
  }
};

}  // namespace combat_test
