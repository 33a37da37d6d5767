// How a frame's cost grows with the level: the heaviest shipped level laid
// side by side 1, 2, 4 and 10 times (the range(0)), its long outer walls
// between the copies left out so every enemy can reach the one player (in
// the first copy, beside the one door), in an endless fight (everyone healed
// every frame), drawn through the null back end. Timed is a whole frame on
// one core, with the pools as deep as the level makes them. Target: the copy
// laid 10 times costs at most 12 times the single one; no heap allocation
// per steady frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "support/GameLevel.h"
#include "support/SteadyFrames.h"

namespace {

using nlohmann::json;

// Ids (and the ids that refer to them) of the k-th copy get "_<k>".
void Rename(json& value, int k) {
  if (value.is_object()) {
    for (auto& [key, v] : value.items()) {
      if ((key == "id" || key == "waypointId") && v.is_string() && !v.get<std::string>().empty())
        v = v.get<std::string>() + "_" + std::to_string(k);
      else
        Rename(v, k);
    }
  } else if (value.is_array()) {
    for (auto& v : value) Rename(v, k);
  }
}

void Shift(json& value, float dx) {
  if (value.is_object()) {
    if (value.contains("x") && value.contains("z") && value["x"].is_number()) value["x"] = value["x"].get<float>() + dx;
    for (auto& [key, v] : value.items())
      if (key == "position" && v.is_array() && v.size() == 3)
        v[0] = v[0].get<float>() + dx;
      else if (key != "size")
        Shift(v, dx);
  } else if (value.is_array()) {
    for (auto& v : value) Shift(v, dx);
  }
}

// The level `copies` times side by side along x.
std::string Tiled(const std::string& source, int copies) {
  const json level = json::parse(source);
  const json& items = level["items"];
  float minX = 1e9f, maxX = -1e9f;
  for (const json& it : items)
    if (it["template"] == "WallVertical" && it.contains("position")) {
      minX = std::min(minX, it["position"][0].get<float>());
      maxX = std::max(maxX, it["position"][0].get<float>());
    }
  const float width = maxX - minX + 1;
  json out = level;
  out["items"] = json::array();
  for (int k = 0; k < copies; ++k)
    for (json it : items) {
      const std::string kind = it["template"];
      if (k > 0 && (kind == "Player" || kind == "Door")) continue;
      if (kind == "WallVertical" && it.contains("position")) {
        const float x = it["position"][0].get<float>();
        if ((x == minX && k > 0) || (x == maxX && k < copies - 1)) continue;  // between two copies
      }
      if (k > 0) {
        Rename(it, k);
        Shift(it, width * static_cast<float>(k));
      }
      out["items"].push_back(it);
    }
  return out.dump();
}

void BM_TiledHeaviestLevelFrame(benchmark::State& state) {
  engine::Log::SetStderr(false);
  const int copies = static_cast<int>(state.range(0));
  const std::string source = bench::LevelSourceOf(bench::kHeaviestLevel);
  const auto boot = source.empty() ? nullptr : bench::BootLevel(Ombrel::LevelChoice::Source(Tiled(source, copies)));
  if (!boot) {
    state.SkipWithError("the tiled level did not build");
    return;
  }
  engine::Runtime& rt = boot->Rt();
  const engine::PhaseHook draw = rt.AddPhaseHook(engine::FramePhase::Render, 0, [&rt] {
    rt.GetSystem<engine::RenderSystem>().Render(540, 960);
  });
  bench::StartEndlessFight(rt);
  bench::RunSteadyFrames(state, rt, 600);
}
BENCHMARK(BM_TiledHeaviestLevelFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
