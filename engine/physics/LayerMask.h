#pragma once
#include <initializer_list>
#include <string_view>

#include "engine/physics/Layers.h"

namespace engine {

// A bit mask of layers (bit i = layer i).
class LayerMask {
 public:
  static constexpr int Everything = -1;
  static constexpr int Nothing = 0;
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static constexpr int Of(int layer) { return layer >= 0 && layer < Layers::kMaxLayers ? int(1u << layer) : 0; }
  static constexpr bool Contains(int mask, int layer) { return (mask & Of(layer)) != 0; }
};

}  // namespace engine
