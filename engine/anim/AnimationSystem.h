#pragma once
#include <cstddef>

#include "engine/core/PassList.h"
#include "engine/core/Runtime.h"

namespace engine {

class AnimationGraph;

// The Runtime's player of animation graphs: once per frame, in the Late
// phase (after every LateUpdate, at FramePriority::Animation), every playing
// graph runs its clocks on by the scaled frame time and poses its rig, in
// the order the graphs were made (a graph made or gone during the pass is
// handled as engine::PassList says).
class AnimationSystem : public RuntimeSystem {
 public:
  explicit AnimationSystem(Runtime& rt);
  ~AnimationSystem() override;
  static AnimationSystem& Of(Runtime& rt) { return rt.GetSystem<AnimationSystem>(); }

  void Register(AnimationGraph* g) { graphs_.Add(g); }
  void Unregister(AnimationGraph* g) { graphs_.Remove(g); }
  size_t GraphCount() const { return graphs_.Count(); }
  void Step();

 private:
  Runtime& rt_;
  PhaseHook hook_;
  PassList<AnimationGraph> graphs_;
};

}  // namespace engine
