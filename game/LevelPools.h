#pragma once
#include <vector>

#include "framework/Spawner.h"

namespace Ombrel {

namespace Flows {
class MainFlow;
}

// How deep the spawner's pools must be for a built level's busiest fight:
// health bars and indicators for every enemy and the player, an alert mark
// and a death effect per guard, an aim line per ranged guard, shots, impacts
// and damage numbers growing with the ranged guards, every chest's coins out
// at once. Pools already deeper are left as they are.
class LevelPools {
 public:
  static std::vector<Mirel::Spawner::PoolSize> For(const Flows::MainFlow& flow);
};

}  // namespace Ombrel
