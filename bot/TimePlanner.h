#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "bot/Danger.h"
#include "bot/LevelMap.h"

namespace Ombrel::Bot {

// Safe routes through space and time: from a walk cell at one layer of a
// Danger, each layer either stays or steps to one of the eight neighbours
// (0.2 units in 0.1 s straight, 0.28 diagonally: within a walk's 3 units a
// second), on walkable cells that are safe in that layer. Find gives the
// earliest arrival at a goal; among routes that arrive then, it keeps
// moving as early as it can. Deterministic.
class TimePlanner {
 public:
  struct Goal {
    std::vector<int> cells;  // arrive in any of these
    int holdLayers = 0;      // and stay there, safe, this many layers after arriving
    // A further condition on the arrival (cell, layer); none accepts all.
    std::function<bool(int cell, int layer)> accept;
  };
  // The cell of every layer from `firstLayer` on, the hold included.
  struct Route {
    int firstLayer = 0;
    std::vector<int> cells;
    int LastLayer() const { return firstLayer + static_cast<int>(cells.size()) - 1; }
    int ArrivalLayer(int holdLayers) const { return LastLayer() - holdLayers; }
  };

  TimePlanner(const LevelMap& map, const Danger& danger) : map_(map), danger_(danger) {}

  // Nothing when no goal cell can be reached (and held) before `maxLayer`
  // or the end of the danger's layers.
  std::optional<Route> Find(int startCell, int startLayer, const Goal& goal, int maxLayer) const;

 private:
  bool Free(int cell, int layer) const { return map_.IsWalkable(cell) && !danger_.IsUnsafe(cell, layer); }
  const LevelMap& map_;
  const Danger& danger_;
};

}  // namespace Ombrel::Bot
