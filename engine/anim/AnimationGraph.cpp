/*
 * Ties one mixer to one Animator and stays listed with the runtime's AnimationSystem from Create
 * until destruction. The runtime must outlive the graph, because the destructor still asks it for
 * that system.
 */
#include "engine/anim/AnimationGraph.h"

#include "engine/anim/AnimationMixer.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"

namespace engine {

AnimationGraph::AnimationGraph(Runtime& rt, std::string name) : rt_(&rt), name_(std::move(name)) {}

std::unique_ptr<AnimationGraph> AnimationGraph::Create(Runtime& rt, const std::string& name) {
  std::unique_ptr<AnimationGraph> g(new AnimationGraph(rt, name));
  AnimationSystem::Of(rt).Register(g.get());
  return g;
}

AnimationGraph::~AnimationGraph() {
  if (AnimationSystem* s = rt_->FindSystem<AnimationSystem>()) s->Unregister(this);
}

AnimationMixer& AnimationGraph::CreateMixer(int inputCount) {
  // Replaces any earlier mixer, so references to that one dangle.
  mixer_ = std::make_unique<AnimationMixer>(inputCount);
  return *mixer_;
}

AnimationGraph::Output& AnimationGraph::CreateOutput(const std::string& name, Animator* animator) {
  output_ = std::make_unique<Output>(Output{name, Ref<Animator>(animator)});
  return *output_;
}

void AnimationGraph::Step(double dt) {
  // A stopped graph keeps its clocks where they are and leaves the last pose on the rig.
  if (!playing_ || !mixer_) return;
  mixer_->Advance(dt);
  if (output_)
    if (Animator* a = output_->animator.Get()) mixer_->Evaluate(*a);
}

}  // namespace engine
