/*
 * Builds keyframe tracks and reads poses out of them. Both ways of adding a key insert it in time
 * order, and Sample relies on that order for its binary search. Sample first passes the time
 * through LocalTime, so callers may hand in a clock that just keeps growing.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0 ? length : 0), loop_(loop) {}

const AnimationClip::Track* AnimationClip::FindTrack(const std::string& part) const {
  for (const Track& t : tracks_)
    if (t.part == part) return &t;
  return nullptr;
}

// The returned reference points into tracks_, so it holds only until another track is added.
AnimationClip::Track& AnimationClip::TrackFor(const std::string& part) {
  for (Track& t : tracks_)
    if (t.part == part) return t;
  tracks_.push_back(Track{part, false, {}});
  return tracks_.back();
}

namespace {
void Insert(std::vector<AnimationClip::Key>& keys, const AnimationClip::Key& k) {
  auto at = std::upper_bound(keys.begin(), keys.end(), k.time,
                             [](float t, const AnimationClip::Key& key) { return t < key.time; });
  // A key with the same time as an existing one goes after it, so sampling at exactly that time
  // gives the key added last.
  keys.insert(at, k);
}
}  // namespace

void AnimationClip::AddRotationKey(const std::string& part, float time, const Quat& rotation) {
  Track& t = TrackFor(part);
  Insert(t.keys, Key{time, Vec3(0), glm::normalize(rotation)});
}

void AnimationClip::AddKey(const std::string& part, float time, const Vec3& position, const Quat& rotation) {
  Track& t = TrackFor(part);
  t.animatesPosition = true;
  Insert(t.keys, Key{time, position, glm::normalize(rotation)});
}

float AnimationClip::LocalTime(double t) const {
  if (length_ <= 0) return 0;
  if (t < 0) t = 0;
  // With length 2, t = 5 gives 1 and t = 2 gives 0, so a looping clip shows its start, not its
  // end, at the seam.
  if (loop_) return static_cast<float>(std::fmod(t, static_cast<double>(length_)));
  return static_cast<float>(std::min(t, static_cast<double>(length_)));
}

void AnimationClip::Sample(const Track& track, double t, Vec3& position, Quat& rotation) const {
  const auto& keys = track.keys;
  // A track without keys leaves the caller's position and rotation as they were.
  if (keys.empty()) return;
  const float lt = LocalTime(t);
  auto next = std::upper_bound(keys.begin(), keys.end(), lt, [](float v, const Key& k) { return v < k.time; });
  if (next == keys.begin()) {
    position = next->position;
    rotation = next->rotation;
    return;
  }
  if (next == keys.end()) {
    position = keys.back().position;
    rotation = keys.back().rotation;
    return;
  }
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  const float f = span > 0 ? (lt - a.time) / span : 1.0f;
  position = a.position + (b.position - a.position) * f;
  Quat qb = b.rotation;
  // q and -q are the same rotation; the sign nearer to a gives the shorter arc.
  if (glm::dot(a.rotation, qb) < 0) qb = -qb;
  rotation = glm::normalize(glm::slerp(a.rotation, qb, f));
}

}  // namespace engine
