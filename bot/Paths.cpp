/*
 * Finds walking routes over the map's walk cells. DistanceField spreads outward from the goals and
 * gives each cell its walking distance to the nearest one; NextWaypoint then follows falling
 * distances from any position. One field serves every start for the same goals, so callers can
 * keep it while the map and goals stand.
 */
#include "bot/Paths.h"

#include <cmath>
#include <functional>
#include <queue>

namespace Ombrel::Bot {

namespace {
constexpr float kDiagonal = 1.41421356f;
}

// Dijkstra's algorithm with all goals as sources. Goals that are not walkable are dropped; if none
// is left, every cell stays kUnreachable.
std::vector<float> Paths::DistanceField(const std::vector<int>& goals) const {
  const Grid& g = map_.Walk();
  const float cell = g.CellSize();
  std::vector<float> dist(static_cast<size_t>(g.Count()), kUnreachable);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (int c : goals)
    if (map_.IsWalkable(c)) {
      dist[static_cast<size_t>(c)] = 0;
      open.emplace(0.0f, c);
    }
  while (!open.empty()) {
    const auto [d, c] = open.top();
    open.pop();
    // An improved cell is queued again rather than updated, so older, longer entries for it are
    // skipped here.
    if (d > dist[static_cast<size_t>(c)]) continue;
    const int cx = g.X(c), cz = g.Z(c);
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const int x = cx + dx, z = cz + dz;
        if (!g.Contains(x, z) || !map_.IsWalkable(g.Index(x, z))) continue;
        // A diagonal needs both cells beside it free, or the route would cut through a wall
        // corner.
        if (dx && dz && (!map_.IsWalkable(g.Index(cx + dx, cz)) || !map_.IsWalkable(g.Index(cx, cz + dz)))) continue;
        const float nd = d + cell * (dx && dz ? kDiagonal : 1.0f);
        const int n = g.Index(x, z);
        if (nd < dist[static_cast<size_t>(n)]) {
          dist[static_cast<size_t>(n)] = nd;
          open.emplace(nd, n);
        }
      }
  }
  return dist;
}

bool Paths::StraightWalk(engine::Vec2 a, engine::Vec2 b) const {
  const Grid& g = map_.Walk();
  const float length = glm::length(b - a);
  // Samples at most half a cell apart: 0.95 with cells of 0.2 gives 10 steps and 11 samples, both
  // ends included. A sample outside the grid has index -1 and fails the walk.
  const int steps = static_cast<int>(std::ceil(length / (g.CellSize() * 0.5f)));
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
    if (!map_.IsWalkable(g.IndexAt(a + (b - a) * t))) return false;
  }
  return true;
}

engine::Vec2 Paths::NextWaypoint(const std::vector<float>& field, engine::Vec2 from, int lookahead) const {
  const Grid& g = map_.Walk();
  int cur = g.IndexAt(from);
  if (!map_.IsWalkable(cur)) cur = map_.NearestWalkable(from);
  // With no route the start itself is returned, so the caller gets no direction to move in.
  if (cur < 0 || field[static_cast<size_t>(cur)] >= kUnreachable) return from;
  engine::Vec2 best = g.Centre(cur);
  if (field[static_cast<size_t>(cur)] == 0) return best;
  for (int step = 0; step < lookahead; ++step) {
    int next = -1;
    float nextDistance = field[static_cast<size_t>(cur)];
    const int cx = g.X(cur), cz = g.Z(cur);
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = cx + dx, z = cz + dz;
        if ((!dx && !dz) || !g.Contains(x, z)) continue;
        const float d = field[static_cast<size_t>(g.Index(x, z))];
        // Only a strictly smaller distance is taken, so the descent cannot circle and ends at a
        // goal.
        if (d < nextDistance) next = g.Index(x, z), nextDistance = d;
      }
    if (next < 0) break;
    cur = next;
    // The first step is taken without the check, because from a blocked cell StraightWalk fails at
    // its first sample and there would be no way out.
    if (step == 0 || StraightWalk(from, g.Centre(cur)))
      best = g.Centre(cur);
    else
      break;
    if (nextDistance == 0) break;
  }
  return best;
}

// Measured between the nearest walkable cells' centres, so two points sharing a cell are 0 apart.
// Each call builds a whole field; for many starts to one goal, a single DistanceField is cheaper.
float Paths::Distance(engine::Vec2 a, engine::Vec2 b) const {
  const int from = map_.NearestWalkable(a), to = map_.NearestWalkable(b);
  if (from < 0 || to < 0) return kUnreachable;
  return DistanceField({to})[static_cast<size_t>(from)];
}

}  // namespace Ombrel::Bot
