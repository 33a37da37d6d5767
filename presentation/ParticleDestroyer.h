#pragma once
#include "engine/core/Component.h"

namespace Ombrel {

// Gives a spawned effect back to the scene's spawner `duration` seconds of
// game time after the effect was enabled. Disabling the object (which giving
// it back does) ends the count; the next enabling starts a new one from 0.
class ParticleDestroyer : public engine::Component {
 public:
  float duration = 0;  // seconds of game time; 0 or less gives it back as soon as it is enabled

  void OnEnable() override;

 private:
  engine::Routine CountDown();
};

}  // namespace Ombrel
