#include "engine/physics/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kMaxLayers>& Names() {
  static std::array<std::string, Layers::kMaxLayers> names = [] {
    std::array<std::string, Layers::kMaxLayers> n;
    n[Layers::Default] = "Default";
    n[Layers::IgnoreRaycast] = "Ignore Raycast";
    n[Layers::Actor] = "Actor";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kMaxLayers; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kMaxLayers) return empty;
  return Names()[layer];
}

int Layers::Add(std::string_view name) {
  if (name.empty()) return -1;
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  auto& names = Names();
  for (int i = 0; i < kMaxLayers; ++i)
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  return -1;
}

}  // namespace engine
