#pragma once
#include <climits>
#include <vector>

#include "bot/Forecast.h"
#include "bot/Grid.h"
#include "bot/LevelMap.h"

namespace Ombrel::Bot {

// Where the player must not be, layer by layer in time: a layer stands for
// one instant every kFramesPerLayer frames, and a walk cell is unsafe in it
// when, at any sampled frame within `windowFrames` of that instant, it lies
// in a watcher's cone (its reach plus the player's radius and
// `reachMargin`, its opening widened by `sideMargin` at the side, not hidden
// behind sight-blocking cells), within `bodyRadius` of a living guard or dog,
// or within the player's radius plus `beamMargin` of a lit laser beam. A
// watcher counts from its forecast; one marked gone (killed) from a frame
// on counts no more from there.
class Danger {
 public:
  static constexpr int kFramesPerLayer = 6;

  struct Settings {
    float playerRadius = 0.35f;
    float reachMargin = 0.3f;
    float sideMargin = 0.25f;
    float apexRadius = 0.45f;  // always unsafe this close to a watcher that sees
    float bodyRadius = 0.8f;
    float beamMargin = 0.3f;
    int windowFrames = 9;
    int sampleEvery = 3;
  };

  Danger(const LevelMap& map, const Forecast& forecast, Settings settings);
  Danger(const LevelMap& map, const Forecast& forecast) : Danger(map, forecast, Settings()) {}

  // Works the layers out again from `fromLayer` on, with `goneFrom[w]` the
  // first frame from which watcher w is gone (INT_MAX: never).
  void Build(int fromLayer, const std::vector<int>& goneFrom);
  void Build() { Build(0, std::vector<int>(forecast_.watchers.size(), INT_MAX)); }

  int Layers() const { return static_cast<int>(unsafe_.size()); }
  const CellBits& Unsafe(int layer) const { return unsafe_[static_cast<size_t>(layer)]; }
  bool IsUnsafe(int cell, int layer) const { return unsafe_[static_cast<size_t>(layer)].Get(cell); }
  static int FrameOf(int layer) { return layer * kFramesPerLayer; }
  // The first layer at or after `frame`.
  static int LayerAt(int frame) { return (frame + kFramesPerLayer - 1) / kFramesPerLayer; }
  const Settings& GetSettings() const { return settings_; }

  // The walk cells a watcher at `pose` with this opening and reach would
  // see (with the margins), into `out`.
  void ConeCells(const Forecast::Pose& pose, float fieldOfView, float reach, float skipStart,
                 std::vector<int>& out) const;

 private:
  void Mark(const std::vector<int>& cells, int frame, int fromLayer);
  const LevelMap& map_;
  const Forecast& forecast_;
  Settings settings_;
  std::vector<CellBits> unsafe_;
  std::vector<std::vector<int>> beamCells_;
  mutable std::vector<float> free_;  // scratch: free length per angular bin
};

}  // namespace Ombrel::Bot
