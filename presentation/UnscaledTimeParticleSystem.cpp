/*
 * A routine started on each enable steps the particles by real frame time.
 */
#include "presentation/UnscaledTimeParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace Ombrel {

void UnscaledTimeParticleSystem::OnEnable() { StartRoutine(Run()); }

engine::Routine UnscaledTimeParticleSystem::Run() {
  for (;;) {
    // The lookup repeats every frame until a particle system is found; automatic stepping is then
    // switched off.
    if (!particles_) {
      particles_ = GetComponent<engine::ParticleSystem>();
      if (particles_) particles_->SetAutoUpdate(false, true);
    }
    if (particles_) particles_->Simulate(engine::Time::UnscaledDeltaTime(), true, false);
    co_await engine::WaitFrame();
  }
}

}  // namespace Ombrel
