#pragma once
#include <functional>
#include <vector>

#include "bot/Grid.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}

namespace Ombrel::Bot {

// What the automated player knows of a level's ground: where its body fits
// (a grid of walk cells with floor under them and no solid geometry within
// `clearance` of the centre) and what stops a line of sight (a finer grid
// of cells whose centre lies inside solid geometry at eye height). Trigger
// volumes, characters and whatever `ignore` names are left out; an opening
// left out this way (a closed door) counts as walkable and see-through.
// Built once from the current Runtime's physics world; read-only after.
class LevelMap {
 public:
  static constexpr float kWalkCell = 0.2f;
  static constexpr float kSightCell = 0.1f;
  static constexpr float kEyeHeight = 1.0f;

  struct Options {
    float clearance = 0.4f;  // from the body's centre to the nearest solid
    std::function<bool(const engine::Collider&)> ignore;  // colliders that count as absent
  };

  LevelMap() = default;
  // A map of a hand-made layout, for tests and tools: `walkable` and
  // `blocks` per cell of their grids.
  LevelMap(Grid walk, CellBits walkable, Grid sight, std::vector<uint8_t> blocks);
  // Scans the rectangle [min, max] of the current Runtime's physics world.
  static LevelMap Scan(engine::Vec2 min, engine::Vec2 max, const Options& options);

  const Grid& Walk() const { return walk_; }
  const CellBits& Walkable() const { return walkable_; }
  bool IsWalkable(int cell) const { return cell >= 0 && walkable_.Get(cell); }
  const Grid& Sight() const { return sight_; }
  bool BlocksSight(engine::Vec2 p) const;

  // How far a line from `from` along the unit `dir` runs before it enters
  // a sight-blocking cell, up to `maxLength`. Blocking cells within
  // `skipStart` of the start (a camera on its wall) are passed through.
  float FreeLength(engine::Vec2 from, engine::Vec2 dir, float maxLength, float skipStart = 0) const;
  // Whether nothing blocks the line from `a` to `b`.
  bool Clear(engine::Vec2 a, engine::Vec2 b) const;
  // The walk cell nearest `p` (by centre), or -1 when none is walkable.
  int NearestWalkable(engine::Vec2 p) const;

 private:
  Grid walk_;
  CellBits walkable_;
  Grid sight_;
  std::vector<uint8_t> blocks_;
};

}  // namespace Ombrel::Bot
