#pragma once

class btSimulationIslandManager;

namespace engine {

// Makes a physics world's island lists (its bodies and contacts sorted into
// groups that touch) as long as one group of kBodies bodies, all touching,
// needs, by sorting such a group once in a scratch world of its own: the
// real world's steps then never grow them, and nothing of the scratch world
// is left in the real one.
class IslandRoom {
 public:
  static constexpr int kBodies = 32;

  static void Make(btSimulationIslandManager& islands);
};

}  // namespace engine
