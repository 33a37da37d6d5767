#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Layers.h"

namespace engine {

// The physics settings of one Runtime: layer names, the layer collision
// matrix, gravity and whether queries hit triggers. Each Runtime starts from
// the defaults, so a change made by one program (or test) goes with its
// Runtime. Reached through Layers and Physics, which read the defaults when
// no Runtime is running and refuse changes then.
class PhysicsSettings : public RuntimeSystem {
 public:
  PhysicsSettings() = default;
  explicit PhysicsSettings(Runtime&) {}

  // The current Runtime's settings, made on first use; throws
  // std::logic_error when no Runtime is running.
  static PhysicsSettings& Current();
  // The current Runtime's settings if they have been made, else the defaults.
  static const PhysicsSettings& CurrentOrDefaults();

  // Bit j of row i: layers i and j ignore each other.
  std::array<uint32_t, Layers::kMaxLayers> ignore{};
  std::array<std::string, Layers::kMaxLayers> layerNames = DefaultLayerNames();
  Vec3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;

 private:
  static std::array<std::string, Layers::kMaxLayers> DefaultLayerNames();
};

}  // namespace engine
