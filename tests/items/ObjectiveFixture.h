#pragma once
// Chests, doors and their pooled pieces from the real templates, on a floor
// with the real player, a spawner with the game's pools and the game's
// camera extension (for the shake); stepped at one physics step a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/audio/AudioDevice.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "stage/Item.h"
#include "stage/Stage.h"
#include "support/Harness.h"
#include "templates/GameTemplates.h"
#include "templates/PresentationTemplates.h"

namespace items_test {

class ObjectiveFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one physics step per frame
  testing_support::Harness h{kStep};
  Plexa::Stage* stage = nullptr;
  Mirel::Spawner* spawner = nullptr;
  engine::RigNoise* noise = nullptr;
  Ombrel::Items::Actor* player = nullptr;

  void SetUp() override {
    Ombrel::RegisterGameTemplates();
    engine::Object* camera = h.Rt().CreateObject("Virtual Camera");
    camera->AddComponent<engine::VirtualCamera>();
    noise = camera->AddComponent<engine::RigNoise>();
    camera->AddComponent<Ombrel::CameraExtension>();
    engine::Object* pools = h.Rt().CreateObject("Spawner");
    pools->SetActive(false);  // the pools are made when it wakes
    spawner = pools->AddComponent<Mirel::Spawner>();
    spawner->spawnInfo = Ombrel::GamePoolSpawnInfo();
    pools->SetActive(true);
    stage = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    Spawn("Ground", R"({"size": {"x": 20, "y": 20}})", engine::Vec3(-10, 0, -10));
    player = Spawn("Player", "", engine::Vec3(0, 0, -6))->GetComponent<Ombrel::Items::Actor>();
    h.Frame();  // the player is marked before its first frame
    ASSERT_TRUE(player->IsPlayer());
  }

  Plexa::Item* Spawn(const std::string& name, const std::string& payload, const engine::Vec3& at) {
    return stage->SpawnItem(name, "", at, engine::math::Identity(), engine::Vec3(1), payload,
                            [](const std::string& n, engine::Transform& parent) -> Plexa::Item* {
                              engine::Object* o =
                                  parent.GameObject().GetRuntime().Instantiate(*engine::Resources::Load("Items/" + n),
                                                                               &parent.GameObject());
                              return o->GetComponent<Plexa::Item>();
                            });
  }
  template <class T>
  T* SpawnAs(const std::string& name, const std::string& payload, const engine::Vec3& at) {
    return Spawn(name, payload, at)->GameObject().GetComponent<T>();
  }

  // Puts the player's feet at `at` (his body follows before the next step).
  void Teleport(const engine::Vec3& at) { player->GetTransform().SetPosition(at); }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h.Rt()).Plays()) n += p.clip == clip;
    return n;
  }
  // The objects of a pool (named after its id) that are out now.
  std::vector<engine::Object*> Out(const std::string& id) {
    std::vector<engine::Object*> out;
    for (const auto& ref : spawner->ActiveObjects())
      if (ref && ref->Name() == id && spawner->IsOut(ref.Get())) out.push_back(ref.Get());
    return out;
  }
  static float Now() { return static_cast<float>(engine::Time::TimeSinceStart()); }
};

}  // namespace items_test
