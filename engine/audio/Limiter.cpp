#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int channels, int lookAheadFrames, float ceiling, float releaseSeconds, int sampleRate)
    : channels_(std::max(channels, 1)),
      lookAhead_(std::max(lookAheadFrames, 1)),
      ceiling_(ceiling),
      releaseStep_(1.0f / std::max(releaseSeconds * static_cast<float>(sampleRate), 1.0f)),
      delay_(static_cast<size_t>(lookAhead_ * channels_), 0.0f),
      needed_(static_cast<size_t>(lookAhead_), 1.0f),
      held_(static_cast<size_t>(lookAhead_), 1.0f),
      heldSum_(lookAhead_) {}

// With L the look-ahead: held[n] is the lowest gain that the last L input
// frames need, and the box average of the last L held values is at most the
// need of frame n - L + 1, which every one of them has seen. That frame is
// the one put out now, so the average is safe for it, and it moves smoothly.
void Limiter::Process(float* samples, size_t frames) {
  const size_t L = static_cast<size_t>(lookAhead_);
  const size_t C = static_cast<size_t>(channels_);
  float lowest = 1.0f;
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * C;
    float peak = 0;
    for (size_t c = 0; c < C; ++c) peak = std::max(peak, std::fabs(frame[c]));
    needed_[pos_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    float held = 1.0f;
    for (float n : needed_) held = std::min(held, n);
    heldSum_ += held - held_[pos_];
    held_[pos_] = held;
    const float average = static_cast<float>(heldSum_ / static_cast<double>(L));
    gain_ = std::min(average, gain_ + releaseStep_);
    if (gain_ < lowest) lowest = gain_;
    // The oldest frame in the ring goes out; this one takes its place.
    const size_t oldest = (pos_ + 1) % L;
    float* out = delay_.data() + oldest * C;
    float* in = delay_.data() + pos_ * C;
    for (size_t c = 0; c < C; ++c) in[c] = frame[c];
    for (size_t c = 0; c < C; ++c) frame[c] = std::clamp(out[c] * gain_, -ceiling_, ceiling_);
    pos_ = oldest;
  }
  float seen = lowest_.load(std::memory_order_relaxed);
  while (lowest < seen && !lowest_.compare_exchange_weak(seen, lowest, std::memory_order_relaxed)) {
  }
}

}  // namespace engine
