#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Ombrel {

// Runs the particle system on its object (children included) on real time,
// so it keeps animating while the game's time scale is slowed or stopped.
// The system's own scaled-time stepping is switched off when it is first
// found, so it advances once per frame, by the real frame time only.
class UnscaledTimeParticleSystem : public engine::Component {
 public:
  void OnEnable() override;
  engine::ParticleSystem* Particles() const { return particles_.Get(); }

 private:
  engine::Routine Run();
  engine::Ref<engine::ParticleSystem> particles_;  // found on first use
};

}  // namespace Ombrel
