// Twenty guards (ten with batons, ten with pistols) and ten dogs on alert in
// the real game scene, on a 40 x 40 level with walls, all going for the
// player. He holds his fire (his own fight is measured by the combat
// benchmark) and moves to another corner every 6 s, so the pack keeps
// chasing, turning and re-planning, and those that reach him strike, shoot
// and leap; health is topped up each frame so nobody dies. One figure:
//   BM_GuardsOnAlert  a whole frame of the simulation (physics, navigation
//                     crowd, sights, brains, animation, effects; no drawing)
//                     on one core; target at most 2 ms and no heap
//                     allocation per steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>
#include <algorithm>

#include "actors/Actor.h"
#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/StealthKill.h"
#include "actors/ai/Chase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/Spawner.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "stage/Stage.h"
#include "support/AllocationCounter.h"
#include "support/GameLevel.h"
#include "support/SteadyFrames.h"

namespace {

using engine::Vec3;
using Ombrel::Items::Actor;

std::string Level() {
  std::string items = R"(
    {"template": "Ground", "position": [-20, 0, -20], "payload": {"size": {"x": 40, "y": 40}}},
    {"template": "WallVertical", "position": [-19.5, 0, -20], "payload": {"size": 40}},
    {"template": "WallVertical", "position": [19.5, 0, -20], "payload": {"size": 40}},
    {"template": "WallHorizontal", "position": [0, 0, -19.5], "payload": {"size": 38}},
    {"template": "WallHorizontal", "position": [0, 0, 19.5], "payload": {"size": 38}},
    {"template": "Player", "id": "player", "position": [-15, 0, -15]})";
  for (int i = 0; i < 8; ++i) {  // cover scattered over the floor
    const int x = -12 + (i % 4) * 8, z = -6 + (i / 4) * 12;
    items += ",\n{\"template\": \"" + std::string(i % 2 ? "WallVertical" : "WallHorizontal") + "\", \"position\": [" +
             std::to_string(x) + ", 0, " + std::to_string(z) + "], \"payload\": {\"size\": 3}}";
  }
  for (int i = 0; i < 30; ++i) {
    const float x = -14.0f + static_cast<float>(i % 10) * 3.1f;
    const float z = -2.0f + static_cast<float>(i / 10) * 5.0f;
    const char* kind = i < 10 ? "GuardMelee" : i < 20 ? "GuardRange" : "Dog";
    items += ",\n{\"template\": \"" + std::string(kind) + "\", \"position\": [" + std::to_string(x) + ", 0, " +
             std::to_string(z) + "], \"rotation\": 180" + (i < 20 ? ", \"payload\": {\"waypointId\": \"\"}" : "") + "}";
  }
  return R"({"levelType": "main", "items": [)" + items + "]}";
}

// Moves the player to the next corner every kStay seconds and keeps every
// actor's health full.
constexpr float kStay = 6;  // seconds in each corner

struct Director : engine::Component {
  float clock = 0;
  int corner = 0;
  void Update() override {
    Ombrel::Flows::MainFlow* flow = nullptr;
    if (Ombrel::GameController* game = Ombrel::GameController::Instance(); game && game->stage)
      flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow());
    if (flow)
      for (const auto& e : flow->allEnemy)
        if (Actor* a = e.Get()) a->ResetSV(Ombrel::Items::StatValue::Health);
    Actor* player = Ombrel::Actors::Player::PlayerActor();
    if (!player) return;
    player->ResetSV(Ombrel::Items::StatValue::Health);
    // He holds his fire and kills nobody silently: the pack stays whole.
    // (His own fight, with its damage numbers, is measured elsewhere.)
    if (auto* kill = player->GetComponent<Ombrel::Actors::StealthKill>()) kill->SetEnabled(false);
    if (auto* p = player->GetComponent<Ombrel::Actors::Player>()) p->SetEnabled(false);
    clock += engine::Time::DeltaTime();
    if (clock < kStay) return;
    clock = 0;
    static const Vec3 corners[] = {{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}};
    corner = (corner + 1) % 4;
    player->GetTransform().SetPosition(corners[corner]);
  }
};

void BM_GuardsOnAlert(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const auto boot = bench::BootLevel(Ombrel::LevelChoice::Source(Level(), "guards level"), 3);
  if (!boot) {
    state.SkipWithError("the level did not load");
    return;
  }
  {
    engine::Runtime& rt = boot->Rt();
    rt.CreateObject("Director")->AddComponent<Director>();
    Ombrel::GameController* game = boot->Game();
    game->StartAlert();
    // Half a minute of fighting first, the pools as deep as the level made
    // them.
    auto& audio = engine::AudioDevice::Of(rt);
    for (int i = 0; i < 1800; ++i) rt.Step(1.0f / 60);
    audio.ClearPlays();
    const uint64_t firstFrame = engine::Time::FrameCount();
    bench::RunSteadyFrames(state, rt, 0);
    // What the pack did meanwhile, per second (the recording keeps only the
    // latest plays, so these are rates over its window).
    const auto& plays = audio.Plays();
    if (!plays.empty()) {
      const double seconds = static_cast<double>(engine::Time::FrameCount() - std::max(firstFrame, plays.front().frame)) / 60.0;
      int shots = 0, swings = 0, leaps = 0;
      for (const auto& p : plays) {
        shots += p.clip == "pistol_shot";
        swings += p.clip == "melee_swing";
        leaps += p.clip == "dog_leap";
      }
      state.counters["shots_per_s"] = shots / seconds;
      state.counters["swings_per_s"] = swings / seconds;
      state.counters["leaps_per_s"] = leaps / seconds;
    }
    int chasing = 0, enemies = 0;
    if (auto* flow = dynamic_cast<Ombrel::Flows::MainFlow*>(game->stage->Flow()))
      for (const auto& e : flow->allEnemy)
        if (Actor* a = e.Get()) {
          ++enemies;
          auto* enemy = a->GetComponent<Ombrel::Actors::Enemy>();
          chasing += enemy && enemy->Brain()->CurrentStateAs<Ombrel::AI::States::Chase>() != nullptr;
        }
    state.counters["enemies"] = enemies;
    state.counters["chasing_at_end"] = chasing;
    state.counters["on_alert"] = game->IsOnAlert();
  }
}
BENCHMARK(BM_GuardsOnAlert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
