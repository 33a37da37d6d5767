#pragma once
#include "engine/core/Component.h"

namespace Ombrel {

// Restarts the particle system on its object, and those below it, from time
// 0 with no particles left each time the object is enabled, so a pooled
// one-shot effect plays anew on every spawn. Allocates nothing.
class ParticleRestart : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace Ombrel
