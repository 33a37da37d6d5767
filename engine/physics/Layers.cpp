/*
 * Looks layers up by scanning the settings' name table; reading creates no settings, while adding
 * a name does.
 */
#include "engine/physics/Layers.h"

#include "engine/physics/PhysicsSettings.h"

namespace engine {

int Layers::NameToLayer(std::string_view name) {
  // Unused slots hold empty names, so an empty query would match the first of them.
  if (name.empty()) return -1;
  const auto& names = PhysicsSettings::CurrentOrDefaults().layerNames;
  for (int i = 0; i < kMaxLayers; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  if (layer < 0 || layer >= kMaxLayers) return empty;
  return PhysicsSettings::CurrentOrDefaults().layerNames[layer];
}

int Layers::Add(std::string_view name) {
  if (name.empty()) return -1;
  // A taken name keeps its index, so adding it twice uses one slot.
  if (int existing = NameToLayer(name); existing >= 0) return existing;
  auto& names = PhysicsSettings::Current().layerNames;
  for (int i = 0; i < kMaxLayers; ++i)
    if (names[i].empty()) {
      names[i] = std::string(name);
      return i;
    }
  return -1;
}

}  // namespace engine
