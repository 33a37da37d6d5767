#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AnimationGraph;

// The Runtime's player of animation graphs: once per frame, in the Late
// phase (after every LateUpdate, at FramePriority::Animation), every playing
// graph runs its clocks on by the scaled frame time and poses its rig.
class AnimationSystem : public RuntimeSystem {
 public:
  explicit AnimationSystem(Runtime& rt);
  ~AnimationSystem() override;
  static AnimationSystem& Of(Runtime& rt) { return rt.GetSystem<AnimationSystem>(); }

  void Register(AnimationGraph* g);
  void Unregister(AnimationGraph* g);
  size_t GraphCount() const;
  void Step();

 private:
  Runtime& rt_;
  PhaseHook hook_;
  std::vector<AnimationGraph*> graphs_;
  bool stepping_ = false;
  bool holes_ = false;
};

}  // namespace engine
