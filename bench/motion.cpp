// Frame cost of 50 animated characters (crossfading between their states),
// 200 running tweens and a pooled effect taken and given back every frame,
// and heap allocations per steady frame (target: none; the run fails when a
// frame allocates).
#include <benchmark/benchmark.h>

#include "support/SteadyFrames.h"

#include <cstdlib>

#include "actors/SimpleAnimator.h"
#include "content/rigs/CharacterRigs.h"
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "framework/Spawner.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweener.h"

namespace {
}  // namespace

namespace {

using engine::Object;
using Ombrel::CharacterRigs;
using Ombrel::Actors::SimpleAnimator;

// Walks, runs, aims and shoots in turn, as a guard on alert does.
class Director : public engine::Component {
 public:
  SimpleAnimator* animator = nullptr;
  float phase = 0;
  void Update() override {
    phase += engine::Time::DeltaTime();
    if (phase < 0.4f) return;
    phase = 0;
    static const char* const kCycle[] = {"walk", "run", "aim", "attack", "idle"};
    animator->Queue(kCycle[step++ % 5]);
  }

 private:
  int step = 0;
};

// Takes a pooled effect every frame and gives back the oldest of the eight
// it keeps out, as shots and impacts do.
class Shooter : public engine::Component {
 public:
  void Update() override {
    Mirel::Spawner* s = Mirel::Spawner::Instance();
    if (Object* o = s->Spawn("bullet_hit_player")) out[next % 8] = o;
    ++next;
    if (next >= 8) s->UnSpawn(out[next % 8]);
  }

 private:
  Object* out[8] = {};
  unsigned next = 0;
};

struct Scene {
  explicit Scene(engine::Runtime& rt) {
    engine::TweenRunner::Init(rt, 256);
    engine::Resources::Register("Bench/Impact", [](Object&) {});
    Object* spawner = rt.CreateObject("Spawner");
    spawner->SetActive(false);
    spawner->AddComponent<Mirel::Spawner>()->spawnInfo = {
        {"bullet_hit_player", engine::Resources::Load("Bench/Impact"), 16}};
    spawner->SetActive(true);
    rt.CreateObject("Shooter")->AddComponent<Shooter>();
    for (int i = 0; i < 50; ++i) {
      Object* o = rt.CreateObject("Guard");
      o->SetActive(false);
      o->GetTransform().SetPosition(engine::Vec3(static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2));
      CharacterRigs::BuildHumanoid(*o, CharacterRigs::Weapon::Pistol, {});
      auto* a = o->AddComponent<SimpleAnimator>();
      a->states = CharacterRigs::HumanoidStates(CharacterRigs::Weapon::Pistol);
      a->mixDuration = CharacterRigs::kMixDuration;
      auto* d = o->AddComponent<Director>();
      d->animator = a;
      d->phase = 0.008f * static_cast<float>(i);
      o->SetActive(true);
    }
    // 150 transform tweens looping back and forth, 50 endless sequences of
    // overlapping fades.
    for (int i = 0; i < 150; ++i) {
      Object* o = rt.CreateObject("Sign");
      auto& t = o->GetTransform();
      if (i % 3 == 0)
        engine::Tweener::LocalMove(t, engine::Vec3(0, 0, 0.25f), 0.65f)->SetLoops(-1, engine::LoopType::Yoyo);
      else if (i % 3 == 1)
        engine::Tweener::Scale(t, 1.5f, 0.4f)->SetEase(engine::Ease::OutBack)->SetLoops(-1, engine::LoopType::Yoyo);
      else
        engine::Tweener::LocalRotateEuler(t, engine::Vec3(0, 270, 0), 1)->SetEase(engine::Ease::Linear)->SetLoops(-1);
    }
    alphas.resize(100, 0.0f);
    for (int i = 0; i < 50; ++i) {
      float* top = &alphas[static_cast<size_t>(2 * i)];
      float* bottom = &alphas[static_cast<size_t>(2 * i + 1)];
      auto to = [](float* v, float end) {
        return engine::Tweener::To([v] { return *v; }, [v](float x) { *v = x; }, end, 0.5f);
      };
      engine::Sequence::Create()
          ->Insert(0, to(top, 0.5f))
          ->Insert(0, to(bottom, 0.75f))
          ->Insert(0.25f, to(top, 0))
          ->Insert(0.25f, to(bottom, 0))
          ->SetLoops(-1);
    }
  }
  std::vector<float> alphas;
};

void BM_MotionFrame(benchmark::State& state) {
  engine::Runtime rt;
  Scene scene(rt);
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);  // every state visited, every buffer made
  for (auto _ : state) rt.Step(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(engine::TweenRunner::Of(rt).ActiveCount());
  state.SetItemsProcessed(state.iterations() * 250);
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

void BM_MotionSteadyFrameAllocations(benchmark::State& state) {
  engine::Runtime rt;
  Scene scene(rt);
  bench::RunSteadyFrames(state, rt, 120);
}
BENCHMARK(BM_MotionSteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
