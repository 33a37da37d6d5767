#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "boot/LevelChoice.h"
#include "bot/Forecast.h"

namespace Ombrel::Bot {

// Records a Forecast: the level played without the player (his body out of
// reach of every query and his stealth kill off) in a session of its own,
// every watcher's pose and cone and every beam's light per frame.
class ForecastRecorder {
 public:
  // A watcher killed by the player at a frame of the play (frames counted
  // from the level's ready frame).
  struct Kill {
    int frame;
    size_t watcher;
  };

  // `frames` frames of `level`, or fewer when the alarm goes off (nothing is
  // forecast past one), with `kills` carried out at their frames.
  static Forecast Record(const LevelChoice& level, int frames, const std::vector<Kill>& kills);
};

}  // namespace Ombrel::Bot
