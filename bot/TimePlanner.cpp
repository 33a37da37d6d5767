/*
 * Searches forward one layer at a time, keeping for each layer the set of cells that can be
 * occupied then. The first layer in which a goal cell is reached and can be held ends the search,
 * and the route is read backwards through the stored sets. Because all sets are kept, no parent
 * links are needed.
 */
#include "bot/TimePlanner.h"

#include <algorithm>

namespace Ombrel::Bot {

std::optional<TimePlanner::Route> TimePlanner::Find(int startCell, int startLayer, const Goal& goal,
                                                    int maxLayer) const {
  const Grid& g = map_.Walk();
  // The last layer that may be used, the hold included.
  const int end = std::min(maxLayer, danger_.Layers() - 1);
  if (startCell < 0 || startCell >= g.Count() || startLayer > end) return std::nullopt;
  std::vector<CellBits> reach;
  reach.reserve(static_cast<size_t>(end - startLayer + 1));
  reach.emplace_back(g.Width(), g.Height());
  reach.back().Set(startCell);
  CellBits grown(g.Width(), g.Height());

  // Arriving at layer 10 with a hold of 3 needs layers 11 to 13 free and `end` at 13 or later.
  auto held = [&](int cell, int layer) {
    if (layer + goal.holdLayers > end) return false;
    for (int j = 1; j <= goal.holdLayers; ++j)
      if (!Free(cell, layer + j)) return false;
    return !goal.accept || goal.accept(cell, layer);
  };

  for (int k = startLayer;; ++k) {
    const CellBits& now = reach.back();
    // Within one layer the order of goal.cells decides which goal is taken.
    for (int c : goal.cells)
      if (c >= 0 && c < g.Count() && now.Get(c) && held(c, k)) {
        // Back from the arrival: stay where the layer before could be, or
        // step to a neighbour it could be at.
        Route route;
        route.firstLayer = startLayer;
        route.cells.assign(static_cast<size_t>(k - startLayer + 1), c);
        int cur = c;
        for (int j = k - 1; j >= startLayer; --j) {
          const CellBits& before = reach[static_cast<size_t>(j - startLayer)];
          // Staying is preferred while walking backwards, which puts the waiting late in the route
          // and the moves early.
          int pick = before.Get(cur) ? cur : -1;
          const int cx = g.X(cur), cz = g.Z(cur);
          for (int dz = -1; dz <= 1 && pick < 0; ++dz)
            for (int dx = -1; dx <= 1 && pick < 0; ++dx) {
              const int x = cx + dx, z = cz + dz;
              if (g.Contains(x, z) && before.Get(x, z)) pick = g.Index(x, z);
            }
          cur = pick;  // always found: every reached cell came from a neighbour
          route.cells[static_cast<size_t>(j - startLayer)] = cur;
        }
        route.cells.insert(route.cells.end(), static_cast<size_t>(goal.holdLayers), c);
        return route;
      }
    // An empty set can never grow again, so the search stops early.
    if (k >= end || !now.Any()) return std::nullopt;
    now.Dilate(grown);
    CellBits next(g.Width(), g.Height());
    for (int z = 0; z < g.Height(); ++z) {
      const uint64_t* src = grown.Row(z);
      const uint64_t* walk = map_.Walkable().Row(z);
      const uint64_t* unsafe = danger_.Unsafe(k + 1).Row(z);
      uint64_t* dst = next.Row(z);
      // Handles 64 cells at once: a cell survives if it was within reach, is walkable and is not
      // unsafe in the next layer. The second bound keeps the index inside the row's words.
      for (int w = 0; w < g.Width() / 64 + 1 && w < next.RowWords(); ++w) dst[w] = src[w] & walk[w] & ~unsafe[w];
    }
    reach.push_back(std::move(next));
  }
}

}  // namespace Ombrel::Bot
