#pragma once
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

// A look-ahead peak limiter for interleaved float frames (full scale 1).
// Every sample it puts out stays within `ceiling`; a signal that stays
// below it comes out unchanged, `Latency()` frames late. Over the ceiling
// the gain falls over the look-ahead, before the loud frame is put out,
// and recovers at `releasePerSecond` of full gain a second. Allocates only
// when made; Process allocates nothing (it runs on the audio thread).
class Limiter {
 public:
  Limiter(int channels, int lookAheadFrames, float ceiling, float releaseSeconds, int sampleRate);

  // Limits `frames` frames in place.
  void Process(float* samples, size_t frames);

  int Latency() const { return lookAhead_ - 1; }
  float Ceiling() const { return ceiling_; }
  // The lowest gain applied since the last call (1 when nothing was
  // limited); may be called from another thread than Process.
  float TakeLowestGain() { return lowest_.exchange(1.0f, std::memory_order_relaxed); }

 private:
  int channels_;
  int lookAhead_;
  float ceiling_;
  float releaseStep_;  // gain regained per frame
  // Rings of lookAhead_ entries: the delayed frames, the gain each input
  // frame needs, and the running minimum of those (averaged for the gain).
  std::vector<float> delay_;
  std::vector<float> needed_;
  std::vector<float> held_;
  size_t pos_ = 0;
  double heldSum_;
  float gain_ = 1;
  std::atomic<float> lowest_{1.0f};
};

}  // namespace engine
