#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A clip poses the parts of a character rig over time: per part (named like
// the part's object), keyframes of local position and rotation, linearly
// interpolated (rotations along the shorter arc). A looping clip repeats
// after `Length()`; a clip that does not loop holds its last pose.
class AnimationClip {
 public:
  struct Key {
    float time = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  struct Track {
    std::string part;
    bool animatesPosition = false;
    std::vector<Key> keys;  // sorted by time
  };

  AnimationClip(std::string name, float length, bool loop);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool IsLooping() const { return loop_; }
  const std::vector<Track>& Tracks() const { return tracks_; }
  const Track* FindTrack(const std::string& part) const;

  // Adds a key to the part's track (made on first use). A key with a
  // position makes the track animate the position; otherwise only rotation.
  void AddRotationKey(const std::string& part, float time, const Quat& rotation);
  void AddRotationKey(const std::string& part, float time, const Vec3& eulerDegrees) {
    AddRotationKey(part, time, math::Euler(eulerDegrees));
  }
  void AddKey(const std::string& part, float time, const Vec3& position, const Quat& rotation);

  // The pose of one track at clip time t (wrapped for a looping clip,
  // clamped otherwise).
  void Sample(const Track& track, double t, Vec3& position, Quat& rotation) const;
  // t brought into [0, Length()] as the clip plays it.
  float LocalTime(double t) const;

 private:
  Track& TrackFor(const std::string& part);
  std::string name_;
  float length_;
  bool loop_;
  std::vector<Track> tracks_;
};

}  // namespace engine
