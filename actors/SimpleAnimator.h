#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AnimationClip;
class AnimationGraph;
class AnimationMixer;
class Animator;
}  // namespace engine

namespace Ombrel::Actors {

// Plays one of a fixed list of named states (one clip each) on the object's
// rig and crossfades linearly from the previous one. Callers ask for states
// by name, at once (Play) or through a small priority queue (Queue), and read
// back the current state, its progress and its weight.
class SimpleAnimator : public engine::Component {
 public:
  struct StateInfo {
    std::string name;
    std::shared_ptr<const engine::AnimationClip> clip;
    int priority = 0;  // a queued state waits while the current one has a higher priority and plays on
  };

  // Set on the template before the object wakes; the first state plays first.
  std::vector<StateInfo> states;
  // Crossfade seconds; 0 switches at once.
  float mixDuration = 0;

  // Makes `name` current now; a state that does not loop restarts from 0.
  void Play(std::string_view name, bool forced);
  // Requests `name` through the queue (moved to the end if already pending).
  void Queue(std::string_view name);
  void FlushQueue() { stateQueue_.clear(); }

  StateInfo CurrentState() const;
  const std::string& CurrentStateName() const;
  float CurrentStateProgress() const;
  float CurrentAnimationProgress() const;
  float CurrentStateWeight() const;
  bool IsCurrentStateFinished() const { return CurrentStateProgress() >= 1; }
  bool IsCurrent(std::string_view name) const { return CurrentStateName() == name; }
  // Seconds of the clip of `name`; 0 for a state this animator does not have.
  float StateLength(std::string_view name) const;

  // Read access for tests and tools.
  const std::vector<std::string>& PendingStates() const { return stateQueue_; }
  float StateWeight(std::string_view name) const;
  engine::AnimationMixer* Mixer() const { return mixer_; }

  SimpleAnimator();
  ~SimpleAnimator() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateQueue();
  int IndexOf(std::string_view name) const;
  std::unique_ptr<engine::AnimationGraph> graph_;
  engine::AnimationMixer* mixer_ = nullptr;
  int currentState_ = 0;
  std::vector<std::string> stateQueue_;
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> stateIndexDict_;
};

}  // namespace Ombrel::Actors
