#pragma once
#include <string>
#include <string_view>

namespace engine {

// The named physics layers (up to 32) of the current Runtime. Layer 0 is
// "Default", 1 is "Ignore Raycast" (skipped by default ray casts) and 2 is
// "Actor"; more can be added by name, and go with the Runtime. An object's
// layer is Object::Layer().
class Layers {
 public:
  static constexpr int kMaxLayers = 32;
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 1;
  static constexpr int Actor = 2;

  // The layer's index, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" for an unused or invalid index.
  static const std::string& LayerToName(int layer);
  // Names the first unused layer and returns it; a taken name returns its
  // existing layer; -1 when all 32 are used or the name is empty. Throws
  // std::logic_error when no Runtime is running.
  static int Add(std::string_view name);
};

}  // namespace engine
