#pragma once
#include <memory>
#include <vector>

namespace engine {

class AnimationClip;
class Animator;

// A mixer of clip players: input i plays one clip with a weight in [0, 1]
// and its own playback clock in seconds, which runs while the graph plays
// and is not wrapped (the clip wraps it when it samples).
class AnimationMixer {
 public:
  explicit AnimationMixer(int inputCount);

  int InputCount() const { return static_cast<int>(inputs_.size()); }
  // Connects a clip player for `clip` to input i.
  void ConnectClip(int input, std::shared_ptr<const AnimationClip> clip);
  const AnimationClip* InputClip(int input) const;
  void SetInputWeight(int input, float weight);
  float GetInputWeight(int input) const;
  void SetInputTime(int input, double seconds);
  double GetInputTime(int input) const;

  // Runs every clock on by `dt`.
  void Advance(double dt);
  // Writes the weighted blend of the inputs into `animator`'s parts.
  void Evaluate(Animator& animator);

 private:
  struct Input {
    std::shared_ptr<const AnimationClip> clip;
    float weight = 0;
    double time = 0;
    std::vector<int> partOfTrack;  // bound to the animator once
    const Animator* boundTo = nullptr;
  };
  void BindInput(Input& in, Animator& animator);
  std::vector<Input> inputs_;
};

}  // namespace engine
