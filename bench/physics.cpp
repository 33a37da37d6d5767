// Cost of the physics queries of one busy frame (1,000 ray casts and 100
// sphere overlaps against a level of 30 walls and 20 characters), of a
// physics step with walking bodies and trigger zones (also beside many idle
// static and parked objects), and of a pooled
// projectile's take-and-give-back; each run fails when it allocates on the
// heap (operator new or the physics library's own allocator).
#include <benchmark/benchmark.h>

#include "support/SteadyFrames.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Object;
using engine::Vec3;

Object* Box(engine::Runtime& rt, const Vec3& centre, const Vec3& size, int layer, bool trigger = false) {
  Object* o = rt.CreateObject("box");
  o->SetLayer(layer);
  o->GetTransform().SetPosition(centre);
  auto* b = o->AddComponent<engine::BoxCollider>();
  b->SetSize(size);
  b->SetTrigger(trigger);
  return o;
}

// Walks its body back and forth along x.
struct Pacer : engine::Component {
  float sign = 1;
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::RigidBody>();
    const float x = GetTransform().Position().x;
    if (x > 5) sign = -1;
    if (x < -5) sign = 1;
    rb->SetVelocity(Vec3(3 * sign, rb->Velocity().y, 0));
  }
};

// A 12 x 60 level: floor, 30 walls, 20 characters, 10 trigger zones.
void BuildLevel(engine::Runtime& rt) {
  engine::Log::SetStderr(false);
  Box(rt, Vec3(0, -0.5f, 30), Vec3(12, 1, 60), engine::Layers::Default);
  for (int i = 0; i < 30; ++i) {
    const float x = (i % 2) ? 2.0f : -2.0f;
    Box(rt, Vec3(x, 1, 1 + 2.0f * float(i)), Vec3(6, 2, 0.5f), engine::Layers::Default);
  }
  for (int i = 0; i < 10; ++i) Box(rt, Vec3(0, 1, 3 + 6.0f * float(i)), Vec3(3, 2, 3), engine::Layers::Default, true);
  for (int i = 0; i < 20; ++i) {
    Object* o = rt.CreateObject("actor");
    o->SetLayer(engine::Layers::Actor);
    o->GetTransform().SetPosition(Vec3(-4.0f + float(i % 5) * 2, 0, 2 + 3.0f * float(i)));
    auto* c = o->AddComponent<engine::CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.8f);
    c->SetCenter(Vec3(0, 0.9f, 0));
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetConstraints(engine::BodyConstraints::FreezeRotation);
    rb->SetInterpolation(engine::BodyInterpolation::Interpolate);
    o->AddComponent<Pacer>();
  }
}

void RunQueries(engine::RayHit* hits, engine::Collider** found, int& total) {
  const int actorMask = engine::LayerMask::GetMask({"Actor"});
  for (int i = 0; i < 1000; ++i) {
    const float a = float(i) * 0.37f;
    const engine::Ray ray{Vec3(0, 1, 0.06f * float(i)), Vec3(std::sin(a), 0, std::cos(a))};
    total += engine::Physics::RaycastAll(ray, hits, 32, 6.0f, engine::Physics::DefaultRaycastLayers);
  }
  for (int i = 0; i < 100; ++i)
    total += engine::Physics::OverlapSphere(Vec3(0, 0, 0.6f * float(i)), 6.0f, found, 32, actorMask);
}

void BM_QueriesOfOneFrame(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt);
  for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60);
  engine::RayHit hits[32];
  engine::Collider* found[32];
  int total = 0;
  RunQueries(hits, found, total);  // warm every buffer once
  bench::RunWithoutAllocations(
      state, [&] { RunQueries(hits, found, total); }, "allocs_per_frame", "the queries allocated on the heap");
  benchmark::DoNotOptimize(total);
  state.counters["hits_per_frame"] = double(total) / double(state.iterations() + 1);
}
BENCHMARK(BM_QueriesOfOneFrame)->Unit(benchmark::kMicrosecond);

void BM_SphereCasts(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt);
  rt.Step(1.0f / 60);
  engine::RayHit hits[8];
  int total = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i)
      total += engine::Physics::SphereCastAll({Vec3(0, 1, 0.5f * float(i)), Vec3(1, 0, 0)}, 0.3f, hits, 8, 6.0f,
                                              engine::LayerMask::GetMask({"Actor"}));
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_SphereCasts)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt);
  bench::RunSteadyFrames(state, rt, 120);  // pairs and buffers settle first
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// The same frame beside `range(0)` static walls at rest and as many parked
// (pooled, inactive) colliders, and `range(1)` parked bodies: what they add
// per frame is what idle objects cost a step.
void BM_PhysicsFrameBesideIdleObjects(benchmark::State& state) {
  engine::Runtime rt;
  BuildLevel(rt);
  const auto spot = [](int i) { return Vec3(100.0f + 3.0f * float(i % 40), 1, 3.0f * float(i / 40)); };
  for (int i = 0; i < int(state.range(0)); ++i) {
    Box(rt, spot(i), Vec3(2, 2, 0.5f), engine::Layers::Default);
    Object* pooled = rt.CreateObject("pooled");
    pooled->GetTransform().SetPosition(spot(i) + Vec3(0, 0, 1.5f));
    pooled->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    pooled->SetActive(false);
  }
  for (int i = 0; i < int(state.range(1)); ++i) {
    Object* pooled = rt.CreateObject("pooled body");
    pooled->GetTransform().SetPosition(spot(i) + Vec3(0, 3, 0));
    pooled->AddComponent<engine::RigidBody>()->SetKinematic(true);
    pooled->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    pooled->SetActive(false);
  }
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
  bench::RunWithoutAllocations(state, [&] { rt.Step(1.0f / 60); }, "allocs_per_frame",
                               "steady frames allocated on the heap");
}
BENCHMARK(BM_PhysicsFrameBesideIdleObjects)
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({4000, 0})
    ->Args({0, 1000})
    ->ArgNames({"walls_and_parked", "parked_bodies"})
    ->Unit(benchmark::kMicrosecond);

// A pooled projectile (kinematic body with a trigger sphere) given back to
// its pool, left there for `range(0)` physics frames, taken again, flown for
// a frame, over and over. A cycle that allocates on the heap (through
// operator new or Bullet's allocator) fails the run.
void BM_PooledProjectileCycle(benchmark::State& state) {
  const int framesInPool = int(state.range(0));
  engine::Runtime rt;
  BuildLevel(rt);
  Object* shot = rt.CreateObject("shot");
  shot->GetTransform().SetPosition(Vec3(0, 1, 10));
  auto* rb = shot->AddComponent<engine::RigidBody>();
  rb->SetKinematic(true);
  auto* sphere = shot->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(0.2f);
  sphere->SetTrigger(true);
  long cycles = 0;
  const auto cycle = [&] {
    shot->SetActive(false);
    for (int i = 0; i < framesInPool; ++i) rt.Step(1.0f / 60);
    shot->SetActive(true);
    rb->MovePosition(Vec3(0, 1, 10 + 0.1f * float(cycles % 10)));
    rt.Step(1.0f / 60);
    ++cycles;
  };
  // A whole back-and-forth of the walkers first: Bullet's solver pools grow
  // to the most contacts the level makes, once.
  for (int i = 0; i < 600; ++i) cycle();
  bench::RunWithoutAllocations(state, cycle, "allocs_per_cycle", "a pooled projectile's cycle allocated on the heap");
}
BENCHMARK(BM_PooledProjectileCycle)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
