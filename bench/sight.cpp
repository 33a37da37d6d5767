// Thirty watchers (guard-like characters with a sight and its cone) in a
// 40 x 40 level of 40 walls, with the player walking through their cones,
// some cones sweeping. Three figures:
//   BM_SightPasses    the sight work of one frame alone: detection and the
//                     cone drawing of all 30 sights (target: at most 1.5 ms,
//                     no heap allocation);
//   BM_SightLevelFrame / BM_SameLevelWithoutSights   whole steady frames of
//                     the level (physics, animation, drawing through the
//                     null back end at 540 x 960) with and without the
//                     sights, no heap allocation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "actors/FindActor.h"
#include "actors/Sight.h"
#include "actors/SightSystem.h"
#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "stage/Item.h"
#include "support/SteadyFrames.h"
#include "templates/ItemTemplates.h"
#include "templates/ActorTemplates.h"
#include "templates/SightTemplates.h"

namespace {

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;

// Walks the player back and forth along x through the middle rows.
struct Pacer : engine::Component {
  float sign = 1;
  void Update() override {
    auto* actor = GetComponent<Actor>();
    const float x = GetTransform().Position().x;
    if (x > 16) sign = -1;
    if (x < -16) sign = 1;
    actor->Walk(Vec3(sign, 0, 0), true);
  }
};

// Swings its sight's cone 35 degrees either way, as a camera head does.
struct Sweeper : engine::Component {
  void Update() override {
    GetComponent<Ombrel::Actors::Sight>()->angleOffset = 35 * std::sin(static_cast<float>(engine::Time::TimeSinceStart()));
  }
};

Actor* Character(engine::Runtime& rt, const Vec3& at, float yaw, bool watcher, bool sweeping) {
  engine::Template t{"Bench/Character", "Character", [=](Object& root) {
                       Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
                       Ombrel::CharacterRigs::BuildHumanoid(root, Ombrel::CharacterRigs::Weapon::None, {});
                       auto* a = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
                       a->states = Ombrel::CharacterRigs::HumanoidStates(Ombrel::CharacterRigs::Weapon::None);
                       root.AddComponent<Ombrel::Actors::FindActor>();
                       if (watcher) Ombrel::AddSight(root, Ombrel::SightLook::MeleeGuard());
                       if (sweeping) root.AddComponent<Sweeper>();
                       if (!watcher) root.AddComponent<Pacer>();
                       root.AddComponent<Actor>();
                     }};
  Object* o = rt.Instantiate(t);
  o->GetTransform().SetPositionAndRotation(at, engine::math::Euler(0, yaw, 0));
  return o->GetComponent<Actor>();
}

void Wall(engine::Runtime& rt, const char* path, const Vec3& at, int size) {
  Object* o = rt.Instantiate(*engine::Resources::Load(path));
  o->GetTransform().SetPosition(at);
  o->GetComponent<Plexa::Item>()->Deserialize("{\"size\":" + std::to_string(size) + "}");
}

// The level: a floor, 40 walls in rows across it, 30 watchers between them
// looking in all directions (every third one sweeping), and the player.
void BuildLevel(engine::Runtime& rt, bool sights) {
  engine::Log::SetStderr(false);
  Ombrel::RegisterItemTemplates();
  Object* floor = rt.CreateObject("Floor");
  floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(40, 1, 40));
  for (int i = 0; i < 20; ++i) {
    const float x = -18 + static_cast<float>(i % 5) * 8;
    const float z = -18 + static_cast<float>(i / 5) * 10;
    Wall(rt, "Items/WallHorizontal", Vec3(x, 0, z), 3 + i % 3);
    Wall(rt, "Items/WallVertical", Vec3(x + 4, 0, z + 3), 2 + i % 4);
  }
  for (int i = 0; i < 30; ++i) {
    const float x = -17 + static_cast<float>(i % 6) * 7;
    const float z = -15 + static_cast<float>(i / 6) * 7.5f;
    Character(rt, Vec3(x, 0, z), static_cast<float>(i * 47 % 360), true, i % 3 == 0);
  }
  Character(rt, Vec3(-16, 0, 1), 90, false, false);
  if (!sights) {
    std::vector<Ombrel::Actors::Sight*> all;
    for (const auto& s : rt.Scenes())
      for (Object* o : s->RootObjects()) o->GetComponentsInChildren(all);
    for (Ombrel::Actors::Sight* s : all) {
      s->SetEnabled(false);
      s->fovMeshFilter->GameObject().SetActive(false);
    }
  }
}

[[nodiscard]] engine::PhaseHook DrawAt540(engine::Runtime& rt) {
  return rt.AddPhaseHook(engine::FramePhase::Render, 0, [&rt] {
    rt.GetSystem<engine::RenderSystem>().Render(540, 960);
  });
}

void BM_SightPasses(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt, true);
  auto& sights = Ombrel::Actors::SightSystem::Of(rt);
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
  bench::RunWithoutAllocations(
      state,
      [&] {
        rt.Step(1.0f / 60);  // the world moves on (not timed)
        const auto start = std::chrono::steady_clock::now();
        sights.DetectAll();
        sights.DrawAll();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
      },
      "allocs_per_frame", "steady frames allocated on the heap");
  state.counters["sights"] = static_cast<double>(sights.Count());
}
BENCHMARK(BM_SightPasses)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SightLevelFrame(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt, true);
  const engine::PhaseHook draw = DrawAt540(rt);
  bench::RunSteadyFrames(state, rt, 120);
}
BENCHMARK(BM_SightLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_SameLevelWithoutSights(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt, false);
  const engine::PhaseHook draw = DrawAt540(rt);
  bench::RunSteadyFrames(state, rt, 120);
}
BENCHMARK(BM_SameLevelWithoutSights)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
