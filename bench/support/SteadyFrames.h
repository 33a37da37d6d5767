#pragma once
#include <benchmark/benchmark.h>

namespace engine {
class Runtime;
}

namespace bench {

// Warms `rt` up for `warmupFrames`, then steps one 1/60 s frame per
// iteration and reports "allocs_per_frame"; the run is marked failed when a
// steady frame allocated.
void RunSteadyFrames(benchmark::State& state, engine::Runtime& rt, int warmupFrames);

}  // namespace bench
