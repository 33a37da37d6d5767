#pragma once
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

// The noise stage of a virtual camera: smooth Perlin shaking of position and
// orientation. The profile gives, per axis, an amplitude (units, degrees)
// and a frequency (cycles per second); the gains scale them all, so gains of
// 0 keep the camera still.
class RigNoise : public Component {
 public:
  float amplitudeGain = 0;
  float frequencyGain = 0;
  Vec3 positionAmplitude{0.1f, 0.1f, 0.0f};
  Vec3 positionFrequency{1.0f, 1.3f, 0.0f};
  Vec3 rotationAmplitude{0.6f, 0.6f, 0.8f};  // pitch, yaw, roll in degrees
  Vec3 rotationFrequency{1.1f, 0.9f, 1.2f};

  // Adds this frame's noise to the state's corrections.
  void Apply(CameraState& state, float deltaTime);
  double NoiseTime() const { return time_; }

 private:
  double time_ = 0;
  Vec3 seed_{17.3f, 41.9f, 73.1f};
};

}  // namespace engine
