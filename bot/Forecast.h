#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Ombrel::Bot {

// What a level's watchers (guards, dogs, cameras) and laser beams do, frame
// by frame from the level's first frame, as recorded in a run of the level
// that the player takes no part in. Frames past the end repeat the last one.
struct Forecast {
  struct Pose {
    engine::Vec2 position{0, 0};  // world x, z
    float yaw = 0;                // degrees: the cone's centre (0 faces +z, 90 faces +x)
    bool seeing = false;          // its sight can raise the alarm now
    bool alive = false;
    bool idle = false;            // standing idle: a stealth kill would take it
  };
  enum class Kind { Guard, Dog, Camera };
  struct Watcher {
    Kind kind = Kind::Guard;
    std::string name;         // the item's id, or its object's name
    float fieldOfView = 60;   // full opening, degrees
    float reach = 6;          // world units
    bool killable = false;    // a guard or a dog
    std::vector<Pose> poses;  // one per frame
  };
  struct Beam {
    engine::Vec2 from{0, 0}, to{0, 0};
    std::vector<uint8_t> lit;  // one per frame
  };

  float frameSeconds = 1.0f / 60.0f;
  int frames = 0;
  std::vector<Watcher> watchers;
  std::vector<Beam> beams;

  const Pose& PoseAt(size_t watcher, int frame) const;
  bool LitAt(size_t beam, int frame) const;
  // How far `live` (this frame's poses, in watcher order) is from the
  // forecast at `frame`: the largest distance of a living watcher, with
  // each degree of yaw counted as `unitsPerDegree`; a watcher that lives in
  // one and not the other counts as infinitely far.
  float Divergence(const std::vector<Pose>& live, int frame, float unitsPerDegree) const;
};

}  // namespace Ombrel::Bot
