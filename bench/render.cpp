// Frame cost of a level-sized scene: a tiled floor, 200 sprites (floor decals, wall faces
// and roofs, shadows, markers) and 30 lit characters (three meshes and a
// shadow each), with a small interface, seen through the game's camera.
// Reported: draw calls per frame and the frame time (gather + GL + finish),
// drawn offscreen at 1080 x 1920, and the gathering alone with the null back
// end.
// This program replaces the global allocation functions to count them; GCC
// then misreads inlined frees of library code as mismatched, so those two
// checks are off for this file only.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "content/textures/GameTextures.h"
#include "engine/app/Screen.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using Ombrel::GameTextures;

// Counts the program's C++ allocations, to show that a steady frame makes none.
namespace {
}

namespace {

void BuildScene(Runtime& rt) {
  // The floor covers the whole screen.
  Object* floor = rt.CreateObject("Ground");
  floor->GetTransform().SetPosition(Vec3(0, 0, 12));
  floor->AddComponent<MeshFilter>()->mesh = Primitives::Plane(14, 44);
  auto floorMat = Material::Create(Color(1, 1, 1), GameTextures::FloorTile());
  floorMat->lit = false;
  floorMat->mainTextureScale = Vec2(14, 44);
  floor->AddComponent<MeshRenderer>()->material = floorMat;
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
  Object* cam = rt.CreateObject("Camera");
  cam->GetTransform().SetPosition(Vec3(0, 14, -2));
  cam->GetTransform().SetRotation(math::Euler(50, 0, 0));
  cam->AddComponent<Camera>()->orthographicSize = 10 * 1920.0f / 1080 * 0.5f;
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

void BM_LevelFrameGl(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Log::SetStderr(false);
  Window window;
  std::string error;
  if (!window.Create(w, h, "bench", true, &error)) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  Screen::Set(w, h, 0);
  {
    Runtime rt;
    BuildScene(rt);
    rt.Step(1.0f / 60);
    RenderSystem& rs = rt.GetSystem<RenderSystem>();
    rs.Render(w, h);  // uploads the textures once
    rs.Finish();
    const long before = bench::Allocations();
    for (auto _ : state) {
      rt.Step(1.0f / 60);
      rs.Render(w, h);
      rs.Finish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_calls"] = rs.Stats().drawCalls;
    state.counters["vertices"] = rs.Stats().vertices;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    rs.SetBackend(nullptr);
  }
  Log::SetStderr(true);
}
BENCHMARK(BM_LevelFrameGl)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_LevelFrameGatherOnly(benchmark::State& state) {
  Screen::Set(1080, 1920, 0);
  Runtime rt;
  BuildScene(rt);
  rt.Step(1.0f / 60);
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  rs.SetBackend(std::make_unique<NullBackend>());
  rs.Render(1080, 1920);
  const long before = bench::Allocations();
  for (auto _ : state) rs.Render(1080, 1920);
  state.counters["draw_calls"] = rs.Stats().drawCalls;
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_LevelFrameGatherOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
