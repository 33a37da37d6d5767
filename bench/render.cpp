// Frame cost through the software GL driver, drawn offscreen at 1080 x 1920
// and 540 x 960 with one and four renderer threads (the third argument; it
// becomes LP_NUM_THREADS before the GL context is made):
// - the floor: a clear and one full-screen textured quad, the least a level
//   frame can cost;
// - the real game on level 4 (the floor, walls, grass, shade, the player and
//   the interface) and on the heaviest shipped level, calm and in an endless
//   fight with the alert overlay pulsing;
// - a level-sized synthetic scene (a tiled floor, 200 sprites, 30 lit
//   characters and a small interface).
// Timed is the drawing of a frame: the gathering, the GL drawing and the wait
// for it to finish; the game's step before it is reported apart. Every GL
// benchmark fails when a frame, step included, allocates on the heap.
// The gathering alone, through the null back end, closes the list: of the
// synthetic scene and of the heaviest level, calm and fighting.
// BM_EveryLevelGl draws every shipped level of the data folder, calm and
// fighting, at both sizes with one renderer thread, to hold each against the
// floor.
// This program replaces the global allocation functions to count them; GCC
// then misreads inlined frees of library code as mismatched, so those two
// checks are off for this file only.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/textures/GameTextures.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"
#include "support/GameLevel.h"
#include "support/SteadyFrames.h"

using namespace engine;
using Ombrel::GameTextures;

namespace {

// The game camera's pitch and the floor's tile size on screen (about ten
// tiles across), shared by the floor and the synthetic scene.
constexpr float kPitch = 50;
constexpr float kHalfHeight = 10 * 1920.0f / 1080 * 0.5f;

Camera* AddCamera(Runtime& rt) {
  Object* cam = rt.CreateObject("Camera");
  cam->GetTransform().SetPosition(Vec3(0, 14, -2));
  cam->GetTransform().SetRotation(math::Euler(kPitch, 0, 0));
  Camera* c = cam->AddComponent<Camera>();
  c->orthographicSize = kHalfHeight;
  return c;
}

// An unlit plane of floor tiles, `cols` x `rows` units, centred at `centre`.
void AddFloor(Runtime& rt, Vec3 centre, float cols, float rows) {
  Object* floor = rt.CreateObject("Ground");
  floor->GetTransform().SetPosition(centre);
  floor->AddComponent<MeshFilter>()->mesh = Primitives::Plane(cols, rows);
  auto floorMat = Material::Create(Color(1, 1, 1), GameTextures::FloorTile());
  floorMat->lit = false;
  floorMat->mainTextureScale = Vec2(cols, rows);
  floor->AddComponent<MeshRenderer>()->material = floorMat;
}

// The floor: one quad of floor tiles that covers the whole screen, nothing else.
void BuildFloor(Runtime& rt) {
  AddCamera(rt);
  AddFloor(rt, Vec3(0, 0, 12), 14, 44);
}

void BuildScene(Runtime& rt) {
  // The floor covers the whole screen.
  AddFloor(rt, Vec3(0, 0, 12), 14, 44);
  auto sprite = [&](std::shared_ptr<Sprite> s, Vec3 pos, bool flat, int layer, Vec2 size) {
    Object* o = rt.CreateObject("Sprite");
    o->GetTransform().SetPosition(pos);
    if (flat) o->GetTransform().SetRotation(math::Euler(90, 0, 0));
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(s));
    r->drawMode = SpriteRenderer::DrawMode::Sliced;
    r->SetSize(size);
    r->sortingLayer = layer;
    return r;
  };
  // 200 sprites: 60 floor decals, 40 wall faces, 40 roofs, 40 wall shadows, 20 markers.
  for (int i = 0; i < 60; ++i)
    sprite(GameTextures::Shadow(), Vec3((i % 6) - 2.5f, 0.01f, i * 0.4f), true, sorting::Floor, Vec2(0.8f))
        ->color = Color(0.3f, 0.6f, 0.3f, 0.6f);
  for (int i = 0; i < 40; ++i) {
    const Vec3 p(i % 2 ? 2.5f : -2.5f, 0, i * 0.6f);
    sprite(GameTextures::WallFace(), p + Vec3(0, 0.9f, 0), false, sorting::Default, Vec2(2, 1.75f));
    sprite(GameTextures::Roof(), p + Vec3(0, 1.75f, 0.4f), true, sorting::Default, Vec2(2, 0.8f));
    sprite(GameTextures::Shadow(), p + Vec3(0.2f, 0.01f, -0.3f), true, sorting::Shadow, Vec2(2.4f, 0.8f))->color =
        Color(0, 0, 0, 0.31372f);
  }
  for (int i = 0; i < 20; ++i)
    sprite(GameTextures::IndicatorRing(0), Vec3((i % 4) - 1.5f, 0.02f, i * 1.2f), true, sorting::Marker, Vec2(1));
  // 30 characters.
  auto body = Primitives::Capsule(0.35f, 1.3f, 14, 4, true);
  auto head = Primitives::Sphere(0.26f, 14, 8);
  auto nose = Primitives::Box(Vec3(0.2f, 0.12f, 0.2f));
  auto red = Material::Create(Color(0.85f, 0.3f, 0.25f)), skin = Material::Create(Color(0.95f, 0.8f, 0.66f)),
       dark = Material::Create(Color(0.2f, 0.2f, 0.22f));
  for (int i = 0; i < 30; ++i) {
    Object* root = rt.CreateObject("Character");
    root->GetTransform().SetPosition(Vec3((i % 5) - 2.0f, 0, i * 0.8f));
    auto part = [&](std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat, Vec3 pos) {
      Object* o = rt.CreateObject("Part", root);
      o->GetTransform().SetLocalPosition(pos);
      o->AddComponent<MeshFilter>()->mesh = m;
      o->AddComponent<MeshRenderer>()->material = mat;
    };
    part(body, red, Vec3(0));
    part(head, skin, Vec3(0, 1.5f, 0));
    part(nose, dark, Vec3(0, 1.5f, 0.26f));
  }
  AddCamera(rt);
  // Interface: a title and a gauge.
  Object* ui = rt.CreateObject("Canvas");
  ui->AddComponent<Canvas>()->referenceResolution = Vec2(1080, 1920);
  Object* t = rt.CreateObject("Title", ui);
  UiRect::Of(*t).sizeDelta = Vec2(800, 120);
  auto* text = t->AddComponent<Text>();
  text->text = "LEVEL 12";
  text->fontSize = 96;
  Object* g = rt.CreateObject("Gauge", ui);
  UiRect::Of(*g).sizeDelta = Vec2(560, 56);
  UiRect::Of(*g).anchoredPosition = Vec2(0, -400);
  auto* img = g->AddComponent<Image>();
  img->sprite = GameTextures::BarFill(1);
  img->type = Image::Type::Filled;
  img->SetFillAmount(0.5f);
}

// An offscreen GL context of the benchmark's size drawn by the benchmark's
// number of renderer threads; false (the run skipped) when there is none.
bool OpenSurface(benchmark::State& state, Window& window) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  setenv("LP_NUM_THREADS", std::to_string(state.range(2)).c_str(), 1);
  std::string error;
  if (!window.Create(w, h, "bench", true, &error)) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return false;
  }
  Screen::Set(w, h, 0);
  return true;
}

// Times the drawing of frames of `rt` (the gathering, the GL drawing and the
// wait for it to finish) after `warmup` untimed frames; each frame's step of
// the game runs untimed before it and is reported apart ("step_ms"). The
// run fails when a frame, step included, allocates on the heap.
void RunGlFrames(benchmark::State& state, Runtime& rt, int warmup, int w, int h) {
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  for (int i = 0; i < warmup; ++i) {  // textures upload, pools fill, the overlay's tweens start
    rt.Step(1.0f / 60);
    rs.Render(w, h);
    rs.Finish();
  }
  long allocs = 0, frames = 0;
  double stepSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    rt.Step(1.0f / 60);
    stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
    rs.Render(w, h);
    rs.Finish();
    allocs += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["step_ms"] = 1000 * stepSeconds / static_cast<double>(frames ? frames : 1);
  state.counters["draw_calls"] = rs.Stats().drawCalls;
  state.counters["triangles"] = rs.Stats().triangles;
  rs.SetBackend(nullptr);
  if (allocs > 0) state.SkipWithError("a frame allocated on the heap");
}

void GlArgs(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 4})
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) b->Args({w, h, threads});
  b->ArgNames({"w", "h", "threads"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);
}

void BM_FloorGl(benchmark::State& state) {
  Log::SetStderr(false);
  Window window;
  if (OpenSurface(state, window)) {
    Runtime rt;
    BuildFloor(rt);
    RunGlFrames(state, rt, 3, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_FloorGl)->Apply(GlArgs);

// A level of the game from the data folder, the player standing; with
// `alert` the alarm is raised and the fight goes on for good (everyone is
// healed every frame), its overlay pulsing over the level. The pools are
// as deep as the level made them.
void RunGameLevel(benchmark::State& state, int level, bool alert) {
  Log::SetStderr(false);
  Window window;
  if (OpenSurface(state, window)) {
    const auto boot = bench::BootLevel(Ombrel::LevelChoice::Shipped(level));
    if (!boot) {
      state.SkipWithError("the level did not build");
    } else {
      Runtime& rt = boot->Rt();
      if (alert) bench::StartEndlessFight(rt);
      // Ten seconds: every texture of the fight has been uploaded.
      RunGlFrames(state, rt, 600, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    }
  }
  Log::SetStderr(true);
}

void BM_LevelCalmGl(benchmark::State& state) { RunGameLevel(state, 4, false); }
BENCHMARK(BM_LevelCalmGl)->Apply(GlArgs);

void BM_LevelAlertGl(benchmark::State& state) { RunGameLevel(state, 4, true); }
BENCHMARK(BM_LevelAlertGl)->Apply(GlArgs);

void BM_HeaviestLevelCalmGl(benchmark::State& state) { RunGameLevel(state, bench::kHeaviestLevel, false); }
BENCHMARK(BM_HeaviestLevelCalmGl)->Apply(GlArgs);

void BM_HeaviestLevelAlertGl(benchmark::State& state) { RunGameLevel(state, bench::kHeaviestLevel, true); }
BENCHMARK(BM_HeaviestLevelAlertGl)->Apply(GlArgs);

// Arguments: level, alert (0 or 1), width, height; one renderer thread.
void BM_EveryLevelGl(benchmark::State& state) {
  Log::SetStderr(false);
  Window window;
  const int w = static_cast<int>(state.range(2)), h = static_cast<int>(state.range(3));
  setenv("LP_NUM_THREADS", "1", 1);
  std::string error;
  if (!window.Create(w, h, "bench", true, &error)) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
  } else {
    const auto boot = bench::BootLevel(Ombrel::LevelChoice::Shipped(state.range(0)));
    if (!boot) {
      state.SkipWithError("the level did not build");
    } else {
      Screen::Set(w, h, 0);  // the window's size, not the boot's
      Runtime& rt = boot->Rt();
      if (state.range(1)) bench::StartEndlessFight(rt);
      RunGlFrames(state, rt, 600, w, h);  // ten seconds, as the levels above
    }
  }
  Log::SetStderr(true);
}

// The number of shipped levels of type "main" in the data folder.
int ShippedLevels() {
  int n = 0;
  while (std::filesystem::exists(Storage::DataFolder() / "Levels/main" / ("level_" + std::to_string(n + 1) + ".txt"))) ++n;
  return n;
}

void BM_SceneFrameGl(benchmark::State& state) {
  Log::SetStderr(false);
  Window window;
  if (OpenSurface(state, window)) {
    Runtime rt;
    BuildScene(rt);
    RunGlFrames(state, rt, 3, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_SceneFrameGl)->Apply(GlArgs);

void BM_SceneGatherOnly(benchmark::State& state) {
  Screen::Set(1080, 1920, 0);
  Runtime rt;
  BuildScene(rt);
  rt.Step(1.0f / 60);
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  rs.SetBackend(std::make_unique<NullBackend>());
  rs.Render(1080, 1920);
  bench::RunWithoutAllocations(
      state, [&] { rs.Render(1080, 1920); }, "allocs_per_frame", "gathering allocated on the heap");
  state.counters["draw_calls"] = rs.Stats().drawCalls;
}
BENCHMARK(BM_SceneGatherOnly)->Unit(benchmark::kMillisecond);

// The gathering alone on the heaviest shipped level, through the null back
// end at 540 x 960 (the game's step runs untimed before each), calm and in
// the endless fight.
void RunHeaviestGather(benchmark::State& state, bool alert) {
  Log::SetStderr(false);
  Screen::Set(540, 960, 0);
  const auto boot = bench::BootLevel(Ombrel::LevelChoice::Shipped(bench::kHeaviestLevel));
  if (!boot) {
    state.SkipWithError("the level did not build");
    Log::SetStderr(true);
    return;
  }
  Runtime& rt = boot->Rt();
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  rs.SetBackend(std::make_unique<NullBackend>());
  if (alert) bench::StartEndlessFight(rt);
  for (int i = 0; i < 120; ++i) {
    rt.Step(1.0f / 60);
    rs.Render(540, 960);
  }
  long allocs = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = bench::Allocations();
    rt.Step(1.0f / 60);
    state.ResumeTiming();
    rs.Render(540, 960);
    allocs += bench::Allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["draw_calls"] = rs.Stats().drawCalls;
  if (allocs > 0) state.SkipWithError("a frame allocated on the heap");
  Log::SetStderr(true);
}
void BM_HeaviestLevelCalmGatherOnly(benchmark::State& state) { RunHeaviestGather(state, false); }
void BM_HeaviestLevelAlertGatherOnly(benchmark::State& state) { RunHeaviestGather(state, true); }
BENCHMARK(BM_HeaviestLevelCalmGatherOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeaviestLevelAlertGatherOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto* every = benchmark::RegisterBenchmark("BM_EveryLevelGl", BM_EveryLevelGl);
  for (int level = 1, levels = ShippedLevels(); level <= levels; ++level)
    for (int alert : {0, 1})
      for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) every->Args({level, alert, w, h});
  // A fixed number of frames, so each level boots and warms up once.
  every->ArgNames({"level", "alert", "w", "h"})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
