/*
 * Hooks Step into the runtime's Late phase, where the frame's delta time is read once and handed
 * to the registered graphs.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationGraph.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& rt) : rt_(rt) {
  hook_ = rt_.AddPhaseHook(FramePhase::Late, FramePriority::Animation, [this] { Step(); });
  graphs_.Reserve(64);
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Step() {
  const double dt = rt_.Clock().deltaTime;
  graphs_.ForEach([dt](AnimationGraph& g) { g.Step(dt); });
}

}  // namespace engine
