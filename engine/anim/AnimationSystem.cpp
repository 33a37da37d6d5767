/*
 * Steps the registered graphs once per frame from a Late phase hook. It holds plain pointers and
 * owns no graph, so each graph must unregister before it dies.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationGraph.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime& rt) : rt_(rt) {
  hook_ = rt_.AddPhaseHook(FramePhase::Late, FramePriority::Animation, [this] { Step(); });
  graphs_.reserve(64);
}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Register(AnimationGraph* g) { graphs_.push_back(g); }

void AnimationSystem::Unregister(AnimationGraph* g) {
  auto it = std::find(graphs_.begin(), graphs_.end(), g);
  if (it == graphs_.end()) return;
  if (stepping_) {
    *it = nullptr;  // removed after the pass
    // Erasing during the pass would shift later graphs down and make the loop skip one.
    holes_ = true;
  } else {
    graphs_.erase(it);
  }
}

size_t AnimationSystem::GraphCount() const {
  return static_cast<size_t>(std::count_if(graphs_.begin(), graphs_.end(), [](AnimationGraph* g) { return g; }));
}

void AnimationSystem::Step() {
  stepping_ = true;
  const double dt = rt_.Clock().deltaTime;
  // Indexing survives a reallocation if a graph registers during the pass; the newcomer is then
  // stepped in the same pass.
  for (size_t i = 0; i < graphs_.size(); ++i)
    if (AnimationGraph* g = graphs_[i]) g->Step(dt);
  stepping_ = false;
  if (holes_) {
    std::erase(graphs_, nullptr);
    holes_ = false;
  }
}

}  // namespace engine
