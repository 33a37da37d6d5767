/*
 * Blends several clips into one rig. Each input keeps its own clip, weight and clock; Evaluate
 * resolves track names to part numbers once per animator, then samples the weighted inputs and
 * lets the animator sum them up. Calls with an input number out of range do nothing or return an
 * empty value.
 */
#include "engine/anim/AnimationMixer.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

namespace engine {

AnimationMixer::AnimationMixer(int inputCount) : inputs_(static_cast<size_t>(std::max(inputCount, 0))) {}

void AnimationMixer::ConnectClip(int input, std::shared_ptr<const AnimationClip> clip) {
  if (input < 0 || input >= InputCount()) return;
  Input& in = inputs_[static_cast<size_t>(input)];
  in.clip = std::move(clip);
  // The part numbers belong to the old clip's tracks, so clearing boundTo makes the next Evaluate
  // bind again. Weight and time carry over to the new clip.
  in.partOfTrack.clear();
  in.boundTo = nullptr;
}

const AnimationClip* AnimationMixer::InputClip(int input) const {
  return input < 0 || input >= InputCount() ? nullptr : inputs_[static_cast<size_t>(input)].clip.get();
}

void AnimationMixer::SetInputWeight(int input, float weight) {
  if (input < 0 || input >= InputCount()) return;
  inputs_[static_cast<size_t>(input)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float AnimationMixer::GetInputWeight(int input) const {
  return input < 0 || input >= InputCount() ? 0.0f : inputs_[static_cast<size_t>(input)].weight;
}

void AnimationMixer::SetInputTime(int input, double seconds) {
  if (input < 0 || input >= InputCount()) return;
  inputs_[static_cast<size_t>(input)].time = seconds;
}

double AnimationMixer::GetInputTime(int input) const {
  return input < 0 || input >= InputCount() ? 0.0 : inputs_[static_cast<size_t>(input)].time;
}

void AnimationMixer::Advance(double dt) {
  for (Input& in : inputs_) in.time += dt;
}

void AnimationMixer::BindInput(Input& in, Animator& animator) {
  in.partOfTrack.clear();
  if (in.clip)
    for (const AnimationClip::Track& t : in.clip->Tracks()) {
      const int part = animator.PartIndex(t.part);
      // Stored even when it is -1, so that entry k still belongs to track k. The clip must not
      // gain tracks after this, since Evaluate indexes this list by track.
      in.partOfTrack.push_back(part);
      animator.MarkAnimated(part);
    }
  in.boundTo = &animator;
}

void AnimationMixer::Evaluate(Animator& animator) {
  // Every input binds on the first evaluation, so the animator knows all the
  // parts this graph may pose.
  for (Input& in : inputs_)
    if (in.boundTo != &animator) BindInput(in, animator);
  animator.BeginPose();
  for (Input& in : inputs_) {
    // A clip at weight 0 is skipped here, yet its parts were marked when it was bound, so
    // ApplyPose can return them to rest.
    if (!in.clip || in.weight <= 0) continue;
    const auto& tracks = in.clip->Tracks();
    for (size_t k = 0; k < tracks.size(); ++k) {
      const int part = in.partOfTrack[k];
      if (part < 0) continue;
      Vec3 pos(0);
      Quat rot(1, 0, 0, 0);
      in.clip->Sample(tracks[k], in.time, pos, rot);
      animator.Accumulate(part, pos, tracks[k].animatesPosition, rot, in.weight);
    }
  }
  animator.ApplyPose();
}

}  // namespace engine
