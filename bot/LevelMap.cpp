/*
 * Samples the physics world once into two grids, then answers walking and line-of-sight questions
 * from them alone. Scan tests the centre of every cell, with a floor ray and a body-sized sphere
 * for walking and a tiny sphere at eye height for sight. The queries afterwards need no physics,
 * so later changes in the world do not show up in a map.
 */
#include "bot/LevelMap.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace Ombrel::Bot {

namespace {

constexpr int kMaxHits = 16;
// Level geometry: every layer but the characters' and "Ignore Raycast".
const int kGeometryMask =
    ~(engine::LayerMask::Of(engine::Layers::Actor) | engine::LayerMask::Of(engine::Layers::IgnoreRaycast));

bool Counts(const engine::Collider* c, const LevelMap::Options& options) {
  return c && !c->IsTrigger() && !(options.ignore && options.ignore(*c));
}

bool SolidAround(engine::Vec3 centre, float radius, const LevelMap::Options& options) {
  std::array<engine::Collider*, kMaxHits> hits{};
  const int n = engine::Physics::OverlapSphere(centre, radius, hits.data(), kMaxHits, kGeometryMask,
                                               engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < n; ++i)
    if (Counts(hits[static_cast<size_t>(i)], options)) return true;
  return false;
}

// The ray starts at height 0.3 and runs 0.6 down, so only a floor between 0.3 and -0.3 counts.
bool FloorUnder(engine::Vec2 p, const LevelMap::Options& options) {
  std::array<engine::RayHit, kMaxHits> hits{};
  const engine::Ray down{engine::Vec3(p.x, 0.3f, p.y), engine::Vec3(0, -1, 0)};
  const int n = engine::Physics::RaycastAll(down, hits.data(), kMaxHits, 0.6f, kGeometryMask,
                                            engine::QueryTriggerInteraction::Ignore);
  for (int i = 0; i < n; ++i)
    if (Counts(hits[static_cast<size_t>(i)].collider, options)) return true;
  return false;
}

}  // namespace

// The queries use kWalkCell and kSightCell directly, so hand-made grids need those cell sizes, and
// `blocks` needs one entry per sight cell.
LevelMap::LevelMap(Grid walk, CellBits walkable, Grid sight, std::vector<uint8_t> blocks)
    : walk_(walk), walkable_(std::move(walkable)), sight_(sight), blocks_(std::move(blocks)) {}

LevelMap LevelMap::Scan(engine::Vec2 min, engine::Vec2 max, const Options& options) {
  LevelMap map;
  map.walk_ = Grid::Covering(min, max, kWalkCell);
  map.walkable_ = CellBits(map.walk_.Width(), map.walk_.Height());
  // With a clearance of 0.4 the centre is at 0.8 and the sphere spans 0.4 to 1.2; geometry lower
  // than 0.4 does not make a cell unwalkable.
  const float height = 0.4f + options.clearance;  // the sphere stays clear of the floor
  for (int i = 0; i < map.walk_.Count(); ++i) {
    const engine::Vec2 c = map.walk_.Centre(i);
    if (FloorUnder(c, options) && !SolidAround(engine::Vec3(c.x, height, c.y), options.clearance, options))
      map.walkable_.Set(i);
  }
  map.sight_ = Grid::Covering(min, max, kSightCell);
  map.blocks_.assign(static_cast<size_t>(map.sight_.Count()), 0);
  for (int i = 0; i < map.sight_.Count(); ++i) {
    const engine::Vec2 c = map.sight_.Centre(i);
    map.blocks_[static_cast<size_t>(i)] = SolidAround(engine::Vec3(c.x, kEyeHeight, c.y), 0.01f, options) ? 1 : 0;
  }
  return map;
}

bool LevelMap::BlocksSight(engine::Vec2 p) const {
  const int i = sight_.IndexAt(p);
  return i >= 0 && blocks_[static_cast<size_t>(i)];
}

// Samples every half sight cell (0.05), so the result is the distance of the first blocked sample,
// not the exact wall face. Points outside the sight grid do not block.
float LevelMap::FreeLength(engine::Vec2 from, engine::Vec2 dir, float maxLength, float skipStart) const {
  const float step = kSightCell * 0.5f;
  bool inStartWall = true;  // still inside the wall the line starts in
  for (float s = 0; s < maxLength; s += step) {
    if (!BlocksSight(from + dir * s)) {
      inStartWall = false;
      continue;
    }
    // Only the wall the line starts in is passed through. With a skipStart of 0.3, a wall ending
    // at 0.1 is skipped, but another one at 0.2 stops the line.
    if (inStartWall && s < skipStart) continue;
    return s;
  }
  return maxLength;
}

bool LevelMap::Clear(engine::Vec2 a, engine::Vec2 b) const {
  const engine::Vec2 d = b - a;
  const float length = glm::length(d);
  if (length < 1e-6f) return !BlocksSight(a);
  // FreeLength returns a blocked sample only below `length` and otherwise `length` itself, so the
  // exact comparison holds.
  return FreeLength(a, d / length, length) >= length;
}

int LevelMap::NearestWalkable(engine::Vec2 p) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  const int cx = walk_.ColumnOf(p.x), cz = walk_.RowOf(p.y);
  // Rings outward until a ring is farther than the best so far.
  for (int r = 0; r < walk_.Width() + walk_.Height(); ++r) {
    // A cell in ring r has its centre at least r - 0.5 cells from `p`, so r - 1 is a cautious
    // bound. With a best of 0.3, ring 2 (bound 0.2) is still searched and ring 3 (bound 0.4) ends
    // the search.
    if (best >= 0 && (static_cast<float>(r) - 1) * kWalkCell > bestDistance) break;
    for (int z = cz - r; z <= cz + r; ++z)
      for (int x = cx - r; x <= cx + r; ++x) {
        if (std::max(std::abs(x - cx), std::abs(z - cz)) != r || !walk_.Contains(x, z)) continue;
        const int i = walk_.Index(x, z);
        if (!walkable_.Get(i)) continue;
        const float d = glm::length(walk_.Centre(i) - p);
        if (d < bestDistance) best = i, bestDistance = d;
      }
  }
  return best;
}

}  // namespace Ombrel::Bot
