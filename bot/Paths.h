#pragma once
#include <vector>

#include "bot/LevelMap.h"

namespace Ombrel::Bot {

// Shortest walks over a level's walk cells, eight neighbours each (a
// diagonal step costs the square root of two, and never cuts the corner of
// an unwalkable cell), ignoring every watcher.
class Paths {
 public:
  static constexpr float kUnreachable = 1e30f;

  explicit Paths(const LevelMap& map) : map_(map) {}

  // Distance (world units) from every walk cell to the nearest of `goals`;
  // kUnreachable where none can be reached. Allocates its result.
  std::vector<float> DistanceField(const std::vector<int>& goals) const;
  // Whether a body walking straight from `a` to `b` stays on walkable cells.
  bool StraightWalk(engine::Vec2 a, engine::Vec2 b) const;
  // Where to head from `from` down `field`: the farthest cell, of the next
  // `lookahead` cells downhill, that can be walked to straight. `from`
  // itself when it is a goal or cannot reach one.
  engine::Vec2 NextWaypoint(const std::vector<float>& field, engine::Vec2 from, int lookahead = 12) const;
  // Length of the walk from `a` to `b` (kUnreachable when there is none).
  float Distance(engine::Vec2 a, engine::Vec2 b) const;

 private:
  const LevelMap& map_;
};

}  // namespace Ombrel::Bot
