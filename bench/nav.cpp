// Building the navigation mesh of a 12 x 60 level with 30 walls (target: at
// most 20 ms), and one frame of 20 agents walking on it, with the heap
// allocations of that frame (none after the paths are planned, or the run
// fails);
// and the same frame with a door on the way closing or opening in it (no
// rebuild, no allocation: a frame that allocates fails the run).
#include <benchmark/benchmark.h>

#include "support/SteadyFrames.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace {

using engine::Object;
using engine::Vec3;

// Floor 12 x 60; 30 walls of 6 x 2 x 0.5 alternating from the left and the
// right side, so the way from one end to the other zigzags.
engine::NavSurface* BuildLevel(engine::Runtime& rt) {
  engine::Log::SetStderr(false);
  auto box = [&](const Vec3& c, const Vec3& s) {
    Object* o = rt.CreateObject("box");
    o->GetTransform().SetPosition(c);
    o->AddComponent<engine::BoxCollider>()->SetSize(s);
  };
  box(Vec3(0, -0.5f, 30), Vec3(12, 1, 60));
  for (int i = 0; i < 30; ++i) box(Vec3((i % 2) ? 3.0f : -3.0f, 1, 1 + 2.0f * float(i)), Vec3(6, 2, 0.5f));
  return rt.CreateObject("surface")->AddComponent<engine::NavSurface>();
}

// 20 agents along both sides of the level, all bound for its far end.
std::vector<engine::NavAgent*> Walkers(engine::Runtime& rt) {
  std::vector<engine::NavAgent*> agents;
  for (int i = 0; i < 20; ++i) {
    Object* o = rt.CreateObject("agent");
    o->GetTransform().SetPosition(Vec3(-5.0f + float(i % 2) * 10, 0, 0.3f + 3.0f * float(i / 2)));
    auto* a = o->AddComponent<engine::NavAgent>();
    a->SetDestination(Vec3(0, 0, 59));
    agents.push_back(a);
  }
  return agents;
}

void BM_NavMeshBuild12x60With30Walls(benchmark::State& state) {
  engine::Runtime rt;
  engine::NavSurface* surface = BuildLevel(rt);
  double worst = 0;
  for (auto _ : state) {
    if (!surface->BuildNavMesh()) state.SkipWithError("build failed");
    worst = std::max(worst, surface->LastBuildMilliseconds());
  }
  state.counters["polygons"] = surface->PolygonCount();
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_NavMeshBuild12x60With30Walls)->Unit(benchmark::kMillisecond);

void BM_AgentsFrame(benchmark::State& state) {
  engine::Runtime rt;
  engine::NavSurface* surface = BuildLevel(rt);
  surface->BuildNavMesh();
  const std::vector<engine::NavAgent*> agents = Walkers(rt);
  for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60);  // paths planned
  float remaining = 0;
  bench::RunWithoutAllocations(
      state,
      [&] {
        rt.Step(1.0f / 60);
        for (auto* a : agents) remaining += a->RemainingDistance();
      },
      "allocs_per_frame", "steady frames allocated on the heap");
  benchmark::DoNotOptimize(remaining);
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMicrosecond);

void BM_AgentsFrameWithADoorSwitching(benchmark::State& state) {
  engine::Runtime rt;
  engine::NavSurface* surface = BuildLevel(rt);
  // A door in the way half-way up, across the whole floor.
  Object* door = rt.CreateObject("door");
  door->GetTransform().SetPosition(Vec3(0, 1, 30));
  auto* obstacle = door->AddComponent<engine::NavObstacle>();
  obstacle->size = Vec3(12, 2, 0.3f);
  obstacle->SetBlocking(false);
  surface->BuildNavMesh();
  const std::vector<engine::NavAgent*> agents = Walkers(rt);
  long frames = 0;
  // Every half second the door switches; agents at one end turn back.
  const auto frame = [&] {
    if (frames % 30 == 0) obstacle->SetBlocking(!obstacle->IsBlocking());
    rt.Step(1.0f / 60);
    for (auto* a : agents)
      if (!a->PathPending() && a->RemainingDistance() < 0.5f)
        a->SetDestination(Vec3(0, 0, a->Destination().z > 30 ? 1.0f : 59.0f));
    ++frames;
  };
  for (int i = 0; i < 240; ++i) frame();  // paths planned, planned again, both ways
  bench::RunWithoutAllocations(state, frame, "allocs_per_frame", "a frame with the door switching allocated on the heap");
}
BENCHMARK(BM_AgentsFrameWithADoorSwitching)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
