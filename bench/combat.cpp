// Gunplay under load: a turret keeps 100 bullets in flight in an arena walled
// on four sides, with six characters of the other side standing in the line
// of fire. Bullets strike walls and characters (sound, impact effect, health)
// and go back to the pool; the effects play and go back by themselves.
// Drawn through the null back end. Reported per frame: time, heap
// allocations (the physics library's own included), bullets in flight, hits.
//   BM_CombatSteadyFrame: an enemy's turret (hits: walls and the player's
//     side). Target: no allocation; the run fails when a frame allocates.
//   BM_CombatEnemyHitsFrame: the player's turret into enemies, which adds
//     the damage numbers and the critical camera shakes. Target: no
//     allocation either; the run fails when a frame allocates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "actors/Actor.h"
#include "actors/Aim.h"
#include "engine/camera/RigNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "framework/Spawner.h"
#include "presentation/CameraExtension.h"
#include "support/SteadyFrames.h"
#include "templates/AudioTemplates.h"
#include "templates/GameTemplates.h"
#include "templates/PresentationTemplates.h"

namespace {

using engine::Object;
using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Items::StatValue;

constexpr int kInFlight = 100;
constexpr float kArena = 12;  // walls this far from the centre

// Fires from the centre, turning by the golden angle between shots, until
// kInFlight bullets are out; counts what is out and what struck.
class Turret : public engine::Component {
 public:
  Mirel::Spawner* spawner = nullptr;
  long outTotal = 0, frames = 0;
  void Update() override {
    int out = 0;
    for (const auto& o : spawner->ActiveObjects())
      if (o && o->Name() == "projectile_1") ++out;
    outTotal += out;
    ++frames;
    auto* aim = GetComponent<Ombrel::Actors::Aim>();
    for (; out < kInFlight; ++out) {
      angle_ += 137.50776f;
      const Vec3 dir = engine::math::Euler(0, angle_, 0) * Vec3(0, 0, 1);
      aim->FireProjectileForward(aim->GetActor(), "projectile_1", Vec3(0, 1.4f, 0) + dir * 0.8f, dir, 1);
    }
  }

 private:
  float angle_ = 0;
};

// Keeps its actor alive: what the bullets take is healed at once.
class Medic : public engine::Component {
 public:
  long hits = 0;
  void Update() override {
    auto* a = GetComponent<Actor>();
    if (a->GetSV(StatValue::Health) < 100) ++hits;
    a->ResetSV(StatValue::Health);
  }
};

Object* Character(engine::Runtime& rt, const Vec3& at, bool playerSide) {
  Object* o = rt.CreateObject(playerSide ? "Friend" : "Foe");
  o->SetLayer(engine::Layers::Actor);
  o->GetTransform().SetPosition(at);
  o->AddComponent<engine::RigidBody>()->SetUseGravity(false);
  auto* capsule = o->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(0.35f);
  capsule->SetHeight(1.7f);
  capsule->SetCenter(Vec3(0, 0.85f, 0));
  auto* actor = o->AddComponent<Actor>();
  if (playerSide) actor->MarkPlayer();
  return o;
}

void Wall(engine::Runtime& rt, const Vec3& centre, const Vec3& size) {
  Object* o = rt.CreateObject("Wall");
  o->GetTransform().SetPosition(centre);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
}

void RunCombat(benchmark::State& state, bool playerTurret) {
  engine::Log::SetStderr(false);
  engine::Runtime rt;
  Ombrel::RegisterGameTemplates();
  const engine::PhaseHook draw = rt.AddPhaseHook(engine::FramePhase::Render, 0, [&rt] {
    rt.GetSystem<engine::RenderSystem>().Render(540, 960);
  });
  Object* cam = rt.CreateObject("VirtualCamera");
  cam->GetTransform().SetPositionAndRotation(Vec3(0, 20, -17), engine::math::Euler(50, 0, 0));
  cam->AddComponent<engine::VirtualCamera>();
  cam->AddComponent<engine::RigNoise>();
  cam->AddComponent<Ombrel::CameraExtension>();
  const engine::Template spawnerTemplate{"Bench/Spawner", "Spawner", [](Object& root) {
                                           root.AddComponent<Mirel::Spawner>()->spawnInfo =
                                               Ombrel::GamePoolSpawnInfo();
                                         }};
  auto* spawner = rt.Instantiate(spawnerTemplate)->GetComponent<Mirel::Spawner>();
  if (!spawner->FindPool("projectile_1")) {
    state.SkipWithError("no bullet pool");
    return;
  }
  for (int side = 0; side < 4; ++side) {
    const float s = side < 2 ? 1.0f : -1.0f;
    if (side % 2 == 0)
      Wall(rt, Vec3(0, 1, s * kArena), Vec3(2 * kArena, 2, 1));
    else
      Wall(rt, Vec3(s * kArena, 1, 0), Vec3(1, 2, 2 * kArena));
  }
  long* hitCounters[6];
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60 * engine::math::Deg2Rad;
    Object* c = Character(rt, Vec3(std::sin(a), 0, std::cos(a)) * 6.0f, !playerTurret);
    hitCounters[i] = &c->AddComponent<Medic>()->hits;
  }
  Object* gun = Character(rt, Vec3(0), playerTurret);
  gun->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);  // bullets start inside it
  gun->AddComponent<Ombrel::Actors::Aim>();
  auto* turret = gun->AddComponent<Turret>();
  turret->spawner = spawner;

  for (int i = 0; i < 240; ++i) rt.Step(1.0f / 60);  // pools, voices and buffers reach their size
  turret->outTotal = turret->frames = 0;
  long hitsBefore = 0;
  for (long* h : hitCounters) hitsBefore += *h;
  bench::RunSteadyFrames(state, rt, 0);
  long hits = -hitsBefore;
  for (long* h : hitCounters) hits += *h;
  const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
  state.counters["in_flight"] = static_cast<double>(turret->outTotal) / static_cast<double>(turret->frames ? turret->frames : 1);
  state.counters["actor_hits_per_frame"] = static_cast<double>(hits) / n;
  state.counters["effects_out"] = static_cast<double>(spawner->ActiveObjects().size()) - kInFlight;
}

void BM_CombatSteadyFrame(benchmark::State& state) { RunCombat(state, false); }
void BM_CombatEnemyHitsFrame(benchmark::State& state) { RunCombat(state, true); }
BENCHMARK(BM_CombatSteadyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CombatEnemyHitsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
