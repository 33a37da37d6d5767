#include "presentation/ParticleDestroyer.h"

#include "engine/core/Time.h"
#include "framework/Spawner.h"

namespace Ombrel {

void ParticleDestroyer::OnEnable() { StartRoutine(CountDown()); }

engine::Routine ParticleDestroyer::CountDown() {
  float t = 0;
  for (;;) {
    if (!(t < duration)) {
      // An object that is not out (never spawned, or still being handed out)
      // is ignored by the spawner.
      if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(&GameObject());
      co_return;
    }
    t += engine::Time::DeltaTime();
    co_await engine::WaitFrame();
  }
}

}  // namespace Ombrel
