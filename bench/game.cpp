// The real game in a steady frame: level 1 built from the data folder, the
// player running into a wall after the alarm, drawn through the null back
// end. (On a level without living enemies the main flow ends the alert as
// soon as it comes into force, so the overlay and the music stop; a level
// with guards keeps them going.) Then the heaviest shipped level, calm and
// on alert. Heap allocations per steady frame: target none.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/GameController.h"
#include "support/GameLevel.h"
#include "support/SteadyFrames.h"

namespace {

// The game as the program starts it on `level` (bench::BootLevel), `frames`
// frames in, drawn at 540 x 960 through the null back end from then on, as
// long as it lives; `boot` is null (and the run skipped) when the level did
// not build.
struct DrawnGame {
  std::unique_ptr<Ombrel::GameBoot> boot;
  engine::PhaseHook draw;
  DrawnGame(benchmark::State& state, const Ombrel::LevelChoice& level, int frames)
      : boot(bench::BootLevel(level, frames)) {
    if (!boot) {
      state.SkipWithError("the level did not build");
      return;
    }
    engine::Runtime& rt = boot->Rt();
    draw = rt.AddPhaseHook(engine::FramePhase::Render, 0, [&rt] { rt.GetSystem<engine::RenderSystem>().Render(540, 960); });
  }
};

void BM_GameLevelSteadyFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const DrawnGame booted(state, Ombrel::LevelChoice::Normal(), 3);
  if (!booted.boot) return;
  engine::Runtime& rt = booted.boot->Rt();
  Ombrel::GameController* game = booted.boot->Game();
  game->StartAlert();
  engine::Input::Reset();
  engine::Input::OnPointerPress({270, 300});
  rt.Step(1.0f / 60);
  engine::Input::BeginFrame();
  engine::Input::OnPointerMove({300, 340});  // held: walk (run, as the alarm is up) up and right
  bench::RunSteadyFrames(state, rt, 240);
  engine::Input::Reset();
}
BENCHMARK(BM_GameLevelSteadyFrame)->Unit(benchmark::kMicrosecond);

// The heaviest shipped level, calm (guards patrol, sights sweep, the player
// stands), and in an endless fight (everyone healed every frame), its pools
// as deep as the level made them. Heap allocations per steady frame:
// target none.
void RunHeaviestLevel(benchmark::State& state, bool alert) {
  engine::Log::SetStderr(false);
  const DrawnGame booted(state, Ombrel::LevelChoice::Shipped(bench::kHeaviestLevel), 10);
  if (!booted.boot) return;
  if (alert) bench::StartEndlessFight(booted.boot->Rt());
  bench::RunSteadyFrames(state, booted.boot->Rt(), 120);
}
void BM_HeaviestLevelCalmFrame(benchmark::State& state) { RunHeaviestLevel(state, false); }
void BM_HeaviestLevelAlertFrame(benchmark::State& state) { RunHeaviestLevel(state, true); }
BENCHMARK(BM_HeaviestLevelCalmFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestLevelAlertFrame)->Unit(benchmark::kMicrosecond);

// The shipped laser level, calm: the corridor's three beams blink (lines,
// lens glows and hums switched on and off, each lit beam checked for the
// player every frame) and the room's camera sweeps with its cone drawn,
// while the player stands before the corridor. The measured frames span
// several blink cycles. Heap allocations per steady frame: target none.
void BM_SecurityLevelSteadyFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const DrawnGame booted(state, Ombrel::LevelChoice::Normal(), 3);
  if (!booted.boot) return;
  engine::Runtime& rt = booted.boot->Rt();
  // The level that holds the corridor's lasers, whatever its number.
  Ombrel::GameController* game = booted.boot->Game();
  for (int64_t level = 1; level <= 20 && game && game->stage && !game->stage->FindItemByID("corridor_lasers"); ++level) {
    Ombrel::GameController::SetGameInfo("main", level);
    game->Retry();
    for (int i = 0; i < 3; ++i) rt.Step(1.0f / 60);
    game = Ombrel::GameController::Instance();
  }
  if (!game || !game->stage || !game->stage->IsReady() || !game->stage->FindItemByID("corridor_lasers")) {
    state.SkipWithError("the laser level did not build");
    return;
  }
  bench::RunSteadyFrames(state, rt, 600);
  if (game->IsAlertExecuted()) state.SkipWithError("the player was noticed");
  Ombrel::GameController::SetGameInfo("main", 1);
}
BENCHMARK(BM_SecurityLevelSteadyFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
