// Frame cost of the object/component runtime, and heap allocations per frame
// in a steady loop (target: none).
#include <benchmark/benchmark.h>

#include "support/SteadyFrames.h"

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {
}  // namespace

namespace {

using engine::Component;
using engine::Object;

// Writes its object's transform every frame; a step of 1/60 s turns it by 1.5 degrees.
struct Spinner : Component {
  float angle = 0;
  void Update() override {
    angle += 90.0f * engine::Time::DeltaTime();
    GetTransform().SetLocalRotation(engine::math::Euler(0, angle, 0));
  }
};

struct Ticker : Component {
  int ticks = 0;
  void FixedUpdate() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
};

// Never returns, and holds n by reference, so the counter must outlive every resumption.
engine::Routine Blink(int& n) {
  for (;;) {
    ++n;
    co_await engine::WaitSeconds(0.05f);
    co_await engine::WaitFrame();
  }
}

void BuildScene(engine::Runtime& rt, int count, int& blinks) {
  for (int i = 0; i < count; ++i) {
    Object* o = rt.CreateObject("o");
    o->AddComponent<Spinner>();
    // Every tenth object, from the first, also gets a ticker and a routine: 100 of each for a
    // count of 1000.
    if (i % 10 == 0) o->AddComponent<Ticker>()->StartRoutine(Blink(blinks));
  }
}

void BM_FrameWith1000Components(benchmark::State& state) {
  engine::Runtime rt;
  int blinks = 0;
  BuildScene(rt, 1000, blinks);
  // One untimed step keeps work done only in the first frame out of the measurement.
  rt.Step(1.0f / 60);
  for (auto _ : state) rt.Step(1.0f / 60);
  // The item rate counts objects, so the tickers and routines add to the time but not to the
  // items.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components);

void BM_SteadyFrameAllocations(benchmark::State& state) {
  engine::Runtime rt;
  int blinks = 0;
  BuildScene(rt, 1000, blinks);
  bench::RunSteadyFrames(state, rt, 10);
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace

BENCHMARK_MAIN();
