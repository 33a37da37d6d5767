#pragma once
#include <benchmark/benchmark.h>

#include <functional>

namespace engine {
class Runtime;
}

namespace bench {

// Warms `rt` up for `warmupFrames`, then steps one 1/60 s frame per
// iteration and reports "allocs_per_frame"; the run is marked failed when a
// steady frame allocated.
void RunSteadyFrames(benchmark::State& state, engine::Runtime& rt, int warmupFrames);

// Runs `step` once per iteration, counting only the heap allocations made
// inside it; reports them per iteration as `counter`, and marks the run
// failed with `error` when there was any.
void RunWithoutAllocations(benchmark::State& state, const std::function<void()>& step, const char* counter,
                           const char* error);

}  // namespace bench
