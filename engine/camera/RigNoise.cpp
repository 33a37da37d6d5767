/*
 * Advances a noise clock and turns it into position and rotation offsets for one frame.
 */
#include "engine/camera/RigNoise.h"

#include <stb/stb_perlin.h>

namespace engine {

void RigNoise::Apply(CameraState& state, float dt) {
  // The noise clock runs at the frequency gain: zero freezes the pattern.
  time_ += static_cast<double>(dt) * frequencyGain;
  // The clock has already moved, so a later rise in gain joins the pattern where it has got to.
  if (amplitudeGain == 0) return;
  const float t = static_cast<float>(time_);
  auto n = [&](float freq, float seed) {
    // Without this a zero frequency could give a fixed offset rather than none.
    if (freq == 0) return 0.0f;
    return stb_perlin_noise3(t * freq, seed, 0.5f, 0, 0, 0);
  };
  const Vec3 p(n(positionFrequency.x, seed_.x) * positionAmplitude.x, n(positionFrequency.y, seed_.y) * positionAmplitude.y,
               n(positionFrequency.z, seed_.z) * positionAmplitude.z);
  const Vec3 r(n(rotationFrequency.x, seed_.x + 5) * rotationAmplitude.x,
               n(rotationFrequency.y, seed_.y + 5) * rotationAmplitude.y,
               n(rotationFrequency.z, seed_.z + 5) * rotationAmplitude.z);
  // Rotated so that the offset follows the camera's own axes.
  state.positionCorrection += state.rawOrientation * (p * amplitudeGain);
  state.orientationCorrection = state.orientationCorrection * math::Euler(r * amplitudeGain);
}

}  // namespace engine
