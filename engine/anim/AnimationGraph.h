#pragma once
#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class AnimationMixer;
class Animator;
class Runtime;

// An animation graph: a mixer of clip players whose blend an output feeds
// into an object's Animator. While the graph plays, the Runtime's
// AnimationSystem runs its clocks on by the frame's scaled time and applies
// the pose, once per frame in the Late phase (FramePriority::Animation).
class AnimationGraph {
 public:
  struct Output {
    std::string name;
    Ref<Animator> animator;
  };

  // Made in and registered with the runtime's AnimationSystem.
  static std::unique_ptr<AnimationGraph> Create(Runtime& rt, const std::string& name);
  ~AnimationGraph();
  AnimationGraph(const AnimationGraph&) = delete;
  AnimationGraph& operator=(const AnimationGraph&) = delete;

  const std::string& Name() const { return name_; }
  AnimationMixer& CreateMixer(int inputCount);
  AnimationMixer* Mixer() const { return mixer_.get(); }
  // The output (one per graph here) bound to `animator`, with the mixer as
  // its source.
  Output& CreateOutput(const std::string& name, Animator* animator);
  const Output* GetOutput() const { return output_.get(); }

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }

  // One frame: clocks on by dt, then the pose into the output's animator.
  void Step(double dt);

 private:
  AnimationGraph(Runtime& rt, std::string name);
  Runtime* rt_;
  std::string name_;
  std::unique_ptr<AnimationMixer> mixer_;
  std::unique_ptr<Output> output_;
  bool playing_ = false;
};

}  // namespace engine
