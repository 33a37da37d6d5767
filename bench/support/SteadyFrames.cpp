/*
 * Measures heap allocations per benchmark iteration by taking the counter's difference around each
 * step.
 */
#include "support/SteadyFrames.h"

#include "engine/core/Runtime.h"
#include "support/AllocationCounter.h"

namespace bench {

void RunSteadyFrames(benchmark::State& state, engine::Runtime& rt, int warmupFrames) {
  for (int i = 0; i < warmupFrames; ++i) rt.Step(1.0f / 60);
  RunWithoutAllocations(
      state, [&rt] { rt.Step(1.0f / 60); }, "allocs_per_frame", "steady frames allocated on the heap");
}

void RunWithoutAllocations(benchmark::State& state, const std::function<void()>& step, const char* counter,
                           const char* error) {
  long allocs = 0, iterations = 0;
  for (auto _ : state) {
    const long before = Allocations();
    step();
    allocs += Allocations() - before;
    ++iterations;
  }
  // The total decides failure, not the rate: 1 allocation in 1000 iterations reports 0.001 and
  // still fails. With no iterations the divisor is 1, giving 0.
  state.counters[counter] = static_cast<double>(allocs) / static_cast<double>(iterations ? iterations : 1);
  if (allocs > 0) state.SkipWithError(error);
}

}  // namespace bench
