#include "presentation/ParticleRestart.h"

#include "engine/render/ParticleSystem.h"

namespace Ombrel {

void ParticleRestart::OnEnable() {
  if (auto* ps = GetComponent<engine::ParticleSystem>()) {
    ps->Simulate(0, true, true);
    return;
  }
  // An effect whose systems all sit on child objects.
  for (engine::Transform* child : GetTransform().Children())
    if (auto* ps = child->GameObject().GetComponent<engine::ParticleSystem>()) ps->Simulate(0, true, true);
}

}  // namespace Ombrel
