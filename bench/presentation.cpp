// Frame cost of the markers of a busy level: 24 characters with their health
// bars and ground rings moving and losing health, 8 alarmed marks following
// guards and the alert overlay pulsing; heap allocations per steady frame
// (target: none; the run fails when a frame allocates); and the cost of one
// damage number from spawn to give-back.
#include <benchmark/benchmark.h>

#include "support/SteadyFrames.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "actors/Actor.h"
#include "actors/SimpleAnimator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "presentation/DamageUI.h"
#include "presentation/Overlay.h"
#include "presentation/ScaleAndFollow.h"
#include "templates/PresentationTemplates.h"

namespace {
}  // namespace

namespace {

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Items::StatValue;

// Walks its actor round a circle and takes and heals health in turn.
class Wanderer : public engine::Component {
 public:
  Actor* actor = nullptr;
  float phase = 0;
  void Update() override {
    phase += engine::Time::DeltaTime();
    GetTransform().SetPosition(Vec3(std::cos(phase) * 4, 0, std::sin(phase) * 4 + 6));
    actor->DamageSV(StatValue::Health, std::sin(phase * 3) * 0.5f);
  }
};

void RegisterBenchTemplates() {
  Ombrel::RegisterPresentationTemplates();
  engine::Resources::Register("Bench/Character", [](Object& root) {
    auto* anim = root.AddComponent<Ombrel::Actors::SimpleAnimator>();
    anim->states = {{"idle", std::make_shared<engine::AnimationClip>("idle", 1.0f, true), 0},
                    {"dead", std::make_shared<engine::AnimationClip>("dead", 1.0f, false), 10}};
    root.AddComponent<Actor>();
  });
  engine::Resources::Register("Bench/Presentation", [](Object& root) {
    Object* cam = Object::Create("VirtualCamera", &root);
    cam->GetTransform().SetRotation(engine::math::Euler(50, 0, 0));
    cam->AddComponent<engine::VirtualCamera>();
    cam->AddComponent<Ombrel::CameraExtension>();
    Object* spawner = Object::Create("Spawner", &root);
    spawner->AddComponent<Mirel::Spawner>()->spawnInfo = Ombrel::GamePoolSpawnInfo();
  });
}

struct Level {
  explicit Level(engine::Runtime& rt) {
    RegisterBenchTemplates();
    rt.Instantiate(*engine::Resources::Load("Bench/Presentation"));
    Ombrel::Overlay* overlay = Ombrel::BuildGameOverlay(nullptr);
    Mirel::Spawner* spawner = Mirel::Spawner::Instance();
    for (int i = 0; i < 24; ++i) {
      Object* o = rt.Instantiate(*engine::Resources::Load("Bench/Character"));
      auto* w = o->AddComponent<Wanderer>();
      w->actor = o->GetComponent<Actor>();
      w->phase = static_cast<float>(i) * 0.26f;
      if (i == 0) w->actor->MarkPlayer();
      if (i >= 1 && i <= 8)
        if (Object* mark = spawner->Spawn("alarmed")) mark->GetComponent<Ombrel::ScaleAndFollow>()->Initialize(&o->GetTransform());
    }
    overlay->ShowAlert();
  }
};

void BM_PresentationFrame(benchmark::State& state) {
  engine::Runtime rt;
  Level level(rt);
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
  for (auto _ : state) rt.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_PresentationFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentationSteadyFrameAllocations(benchmark::State& state) {
  engine::Runtime rt;
  Level level(rt);
  bench::RunSteadyFrames(state, rt, 120);
}
BENCHMARK(BM_PresentationSteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

// One damage number's whole life: spawn, initialise, 0.7 s of frames, back.
void BM_DamageNumberLife(benchmark::State& state) {
  engine::Runtime rt;
  Level level(rt);
  Object* target = rt.CreateObject("Target");
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  for (auto _ : state) {
    Object* o = spawner->Spawn("damage_text");
    o->GetComponent<Ombrel::DamageUI>()->Initialize(&target->GetTransform(), 17.5f, false);
    for (int i = 0; i < 43; ++i) rt.Step(1.0f / 60);
    if (spawner->IsOut(o)) state.SkipWithError("the number was not given back after 0.7 s");
  }
}
BENCHMARK(BM_DamageNumberLife)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
