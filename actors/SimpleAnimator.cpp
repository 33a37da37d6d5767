/*
 * Turns requests for named states into input times and weights on an animation mixer. Awake builds
 * one mixer input per state, numbered by the state's index in the list. Play picks the current
 * state, Queue and UpdateQueue decide when a pending one may start, and Update shifts the weights
 * towards the current state. The list has to keep its names and order after Awake, because the
 * name lookup and the inputs are built from it once.
 */
#include "actors/SimpleAnimator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/AnimationMixer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace Ombrel::Actors {

SimpleAnimator::SimpleAnimator() = default;
SimpleAnimator::~SimpleAnimator() = default;

void SimpleAnimator::Awake() {
  if (states.empty()) throw std::invalid_argument("SimpleAnimator on '" + GameObject().Name() + "' has no states.");
  const int n = static_cast<int>(states.size());
  graph_ = engine::AnimationGraph::Create(GetRuntime(), GameObject().Name());
  mixer_ = &graph_->CreateMixer(n);
  stateIndexDict_.clear();
  stateIndexDict_.reserve(states.size());
  for (int i = 0; i < n; ++i) {
    if (!stateIndexDict_.emplace(states[i].name, i).second)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + states[i].name);
    mixer_->ConnectClip(i, states[i].clip);
    mixer_->SetInputWeight(i, 0);
  }
  // Needs the mixer and the name lookup, so it follows the loop; forced gives the first state full
  // weight, as there is nothing to fade from.
  Play(states[0].name, true);
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) animator = GameObject().AddComponent<engine::Animator>();
  graph_->CreateOutput("SimpleAnimator", animator);
  graph_->Play();
  stateQueue_.clear();
  stateQueue_.reserve(states.size());
}

void SimpleAnimator::OnDestroy() {
  graph_.reset();
  // The null makes later Play calls and the queue do nothing once the graph is gone.
  mixer_ = nullptr;
}

int SimpleAnimator::IndexOf(std::string_view name) const {
  auto it = stateIndexDict_.find(name);
  return it == stateIndexDict_.end() ? -1 : it->second;
}

void SimpleAnimator::Play(std::string_view name, bool forced) {
  if (!mixer_) return;
  const int index = IndexOf(name);
  if (index < 0) {
    engine::Log::Warning("SimpleAnimator on '" + GameObject().Name() + "' has no state '" + std::string(name) + "'.");
    return;
  }
  currentState_ = index;
  const auto& clip = states[static_cast<size_t>(index)].clip;
  // A looping clip carries on from the time it had reached.
  if (clip && !clip->IsLooping()) mixer_->SetInputTime(index, 0);
  if (forced || mixDuration == 0) {
    for (int i = 0; i < mixer_->InputCount(); ++i) mixer_->SetInputWeight(i, i == currentState_ ? 1.0f : 0.0f);
  }
}

void SimpleAnimator::Queue(std::string_view name) {
  // Unknown names are refused here, so UpdateQueue can use the index of the head unchecked.
  if (IndexOf(name) < 0) {
    engine::Log::Warning("SimpleAnimator on '" + GameObject().Name() + "' has no state '" + std::string(name) + "'.");
    return;
  }
  // Asking again for A while A, B, C are pending leaves B, C, A.
  auto it = std::find(stateQueue_.begin(), stateQueue_.end(), name);
  if (it != stateQueue_.end()) {
    // Move it to the end without making a new string.
    std::rotate(it, it + 1, stateQueue_.end());
  } else {
    stateQueue_.emplace_back(name);
  }
  UpdateQueue();
}

// Starts at most one state per call. An equal priority cuts in at once, and later entries wait
// behind the head whatever their priority.
void SimpleAnimator::UpdateQueue() {
  if (stateQueue_.empty() || !mixer_) return;
  const std::string& head = stateQueue_.front();
  const int headIndex = IndexOf(head);
  if (CurrentStateProgress() < 1 && states[static_cast<size_t>(currentState_)].priority >
                                        states[static_cast<size_t>(headIndex)].priority)
    return;
  const std::string next = head;  // the head's storage is reused below
  stateQueue_.erase(stateQueue_.begin());
  Play(next, false);
}

void SimpleAnimator::Update() {
  // Runs before the fade, so a state started here gains weight in the same frame.
  UpdateQueue();
  if (mixDuration > 0 && mixer_) {
    const float dt = engine::Time::DeltaTime();
    float others = 0;
    for (int i = 0; i < mixer_->InputCount(); ++i) {
      if (i == currentState_) continue;
      // With mixDuration 0.2 and a frame of 0.05, the previous state drops from 1 to 0.75 and the
      // current one gets the remaining 0.25.
      const float w = std::clamp(mixer_->GetInputWeight(i) - dt / mixDuration, 0.0f, 1.0f);
      mixer_->SetInputWeight(i, w);
      others += w;
    }
    mixer_->SetInputWeight(currentState_, 1 - others);
  }
}

SimpleAnimator::StateInfo SimpleAnimator::CurrentState() const { return states[static_cast<size_t>(currentState_)]; }

const std::string& SimpleAnimator::CurrentStateName() const { return states[static_cast<size_t>(currentState_)].name; }

float SimpleAnimator::CurrentStateProgress() const {
  if (!mixer_) return 0;
  const auto& clip = states[static_cast<size_t>(currentState_)].clip;
  const float length = clip ? clip->Length() : 0;
  // A state with no clip or an empty one counts as finished, so it does not hold up the queue.
  if (length <= 0) return 1;
  const float t = static_cast<float>(mixer_->GetInputTime(currentState_));
  return std::clamp(t / length, 0.0f, 1.0f);
}

float SimpleAnimator::CurrentAnimationProgress() const {
  if (!mixer_) return 0;
  const auto& clip = states[static_cast<size_t>(currentState_)].clip;
  const float length = clip ? clip->Length() : 0;
  if (length <= 0) return 1;
  const float t = static_cast<float>(mixer_->GetInputTime(currentState_));
  // The extra 0.01 lets a time equal to the length read as 1 instead of wrapping to 0. For a 2
  // second clip, time 2 gives 1 and time 3 gives 0.99 / 2, about 0.5.
  return std::clamp(std::fmod(t, length + 0.01f) / length, 0.0f, 1.0f);
}

float SimpleAnimator::CurrentStateWeight() const { return mixer_ ? mixer_->GetInputWeight(currentState_) : 0; }

float SimpleAnimator::StateLength(std::string_view name) const {
  const int i = IndexOf(name);
  if (i < 0) return 0;
  const auto& clip = states[static_cast<size_t>(i)].clip;
  return clip ? clip->Length() : 0;
}

float SimpleAnimator::StateWeight(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 || !mixer_ ? 0 : mixer_->GetInputWeight(i);
}

}  // namespace Ombrel::Actors
