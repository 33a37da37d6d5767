#pragma once
// Hand-made level maps and forecasts for the planning tests: an open floor
// with solid rectangles, and watchers that stand or turn on a schedule.
#include <functional>
#include <vector>

#include "bot/Forecast.h"
#include "bot/Grid.h"
#include "bot/LevelMap.h"

namespace bot_test {

struct Box {
  float x0, z0, x1, z1;
  bool Contains(engine::Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= z0 && p.y < z1; }
};

// A floor of `width` by `depth` units from the origin, solid in `walls`
// (and walkable where a body 0.35 wide clears them).
inline Ombrel::Bot::LevelMap Floor(float width, float depth, const std::vector<Box>& walls = {}) {
  using namespace Ombrel::Bot;
  auto solid = [&](engine::Vec2 p) {
    for (const Box& b : walls)
      if (b.Contains(p)) return true;
    return false;
  };
  const Grid walk = Grid::Covering({0, 0}, {width, depth}, LevelMap::kWalkCell);
  CellBits walkable(walk.Width(), walk.Height());
  for (int i = 0; i < walk.Count(); ++i) {
    const engine::Vec2 c = walk.Centre(i);
    bool clear = true;
    for (float dx : {-0.35f, 0.0f, 0.35f})
      for (float dz : {-0.35f, 0.0f, 0.35f}) clear = clear && !solid(c + engine::Vec2(dx, dz));
    if (clear) walkable.Set(i);
  }
  const Grid sight = Grid::Covering({0, 0}, {width, depth}, LevelMap::kSightCell);
  std::vector<uint8_t> blocks(static_cast<size_t>(sight.Count()));
  for (int i = 0; i < sight.Count(); ++i) blocks[static_cast<size_t>(i)] = solid(sight.Centre(i)) ? 1 : 0;
  return LevelMap(walk, std::move(walkable), sight, std::move(blocks));
}

// A guard's watcher over `frames` frames, its pose given per frame.
inline Ombrel::Bot::Forecast::Watcher Watcher(int frames, const std::function<Ombrel::Bot::Forecast::Pose(int)>& at,
                                             float fov = 60, float reach = 6) {
  Ombrel::Bot::Forecast::Watcher w;
  w.fieldOfView = fov;
  w.reach = reach;
  w.killable = true;
  for (int f = 0; f < frames; ++f) w.poses.push_back(at(f));
  return w;
}

inline Ombrel::Bot::Forecast::Pose Pose(float x, float z, float yaw, bool seeing = true) {
  Ombrel::Bot::Forecast::Pose p;
  p.position = {x, z};
  p.yaw = yaw;
  p.seeing = seeing;
  p.alive = true;
  p.idle = true;
  return p;
}

}  // namespace bot_test
