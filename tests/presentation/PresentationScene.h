#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "presentation/Overlay.h"
#include "support/Harness.h"
#include "templates/PresentationTemplates.h"

namespace presentation_test {

// The game scene's presentation: the tilted game camera with its framing
// extension, the spawner with the game's pools and the overlay. Frames are
// 25 ms long so that the markers' key times fall on frame ends.
class PresentationScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.025f;

  PresentationScene() : h(kFrame) {}

  void SetUp() override {
    Ombrel::RegisterPresentationTemplates();
    RegisterActorTemplate();
    h.Rt().RegisterScene("PresentationTestGame", [](engine::Scene&) {
      engine::Object* cam = engine::Object::Create("VirtualCamera");
      cam->GetTransform().SetPosition(engine::Vec3(0, 14, -11.7f));
      cam->GetTransform().SetRotation(engine::math::Euler(50, 0, 0));
      cam->AddComponent<engine::VirtualCamera>();
      cam->AddComponent<Ombrel::CameraExtension>();
      engine::Object* spawner = engine::Object::Create("Spawner");
      spawner->AddComponent<Mirel::Spawner>()->spawnInfo = Ombrel::GamePoolSpawnInfo();
      Ombrel::BuildGameOverlay(nullptr);
    });
    h.Rt().LoadSceneNow("PresentationTestGame");
    spawner = Mirel::Spawner::Instance();
    overlay = Ombrel::Overlay::Instance();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(Ombrel::CameraExtension::Instance(), nullptr);
  }

  // A character with an "idle" and a "dead" state; it takes its health bar
  // and indicator from the spawner when it wakes.
  Ombrel::Items::Actor* MakeActor(const engine::Vec3& position) {
    engine::Object* o = h.Rt().Instantiate(*engine::Resources::Load("Tests/Presentation/Actor"));
    o->GetTransform().SetPosition(position);
    return o->GetComponent<Ombrel::Items::Actor>();
  }

  template <typename T>
  T* SpawnAs(const char* id) {
    engine::Object* o = spawner->Spawn(id);
    return o ? o->GetComponent<T>() : nullptr;
  }

  testing_support::Harness h;
  Mirel::Spawner* spawner = nullptr;
  Ombrel::Overlay* overlay = nullptr;

 private:
  static void RegisterActorTemplate() {
    engine::Resources::Register("Tests/Presentation/Actor", [](engine::Object& root) {
      auto* anim = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
      anim->states = {{"idle", std::make_shared<engine::AnimationClip>("idle", 1.0f, true), 0},
                      {"dead", std::make_shared<engine::AnimationClip>("dead", 1.0f, false), 10}};
      root.AddComponent<Ombrel::Items::Actor>();
    });
  }
};

}  // namespace presentation_test
