/*
 * Supplies the default layer names and two ways to the settings: one creates them, the other falls
 * back to shared read-only defaults.
 */
#include "engine/physics/PhysicsSettings.h"

namespace engine {

std::array<std::string, Layers::kMaxLayers> PhysicsSettings::DefaultLayerNames() {
  std::array<std::string, Layers::kMaxLayers> n;
  n[Layers::Default] = "Default";
  n[Layers::IgnoreRaycast] = "Ignore Raycast";
  n[Layers::Actor] = "Actor";
  return n;
}

PhysicsSettings& PhysicsSettings::Current() { return Runtime::Current().GetSystem<PhysicsSettings>(); }

const PhysicsSettings& PhysicsSettings::CurrentOrDefaults() {
  static const PhysicsSettings defaults;
  if (!Runtime::HasCurrent()) return defaults;
  // Finding instead of getting means that a read leaves the Runtime without new settings.
  const PhysicsSettings* s = Runtime::Current().FindSystem<PhysicsSettings>();
  return s ? *s : defaults;
}

}  // namespace engine
