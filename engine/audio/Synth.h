#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Envelope of a synthesised layer: a linear rise over `attack`, then an
// exponential fall with time constant `decay` (0: held) and a short linear
// fade over the last `release`.
struct SynthEnvelope {
  float attack = 0.005f;
  float decay = 0;
  float release = 0.01f;
};

// A small additive synthesiser that builds a mono buffer from tones, noise
// and filters, for sounds made by code. Times are in seconds from the start
// of the buffer; a layer that runs past the end wraps around to the start
// when the buffer is meant to loop (SetWrap), so loops join without a gap.
class Synth {
 public:
  enum class Wave { Sine, Square, Saw, Triangle };
  using Envelope = SynthEnvelope;

  explicit Synth(float seconds, int sampleRate = 44100);
  // The buffer length, in samples, of a Synth of that many seconds.
  static size_t SampleCount(float seconds, int sampleRate = 44100);

  void SetWrap(bool wrap) { wrap_ = wrap; }
  // A tone gliding from f0 to f1 Hz (exponentially) over `duration`.
  void Tone(Wave wave, float f0, float f1, float start, float duration, float amplitude, Envelope env = {});
  // A tone with vibrato (rate Hz, depth as a fraction of the frequency).
  void Vibrato(Wave wave, float f0, float f1, float start, float duration, float amplitude, float rate,
               float depth, Envelope env = {});
  // White noise through a one-pole low-pass (cut-off gliding lp0 to lp1 Hz)
  // and a one-pole high-pass at `highPass` Hz (0: none).
  void Noise(float start, float duration, float amplitude, Envelope env, float lp0, float lp1,
             float highPass = 0);
  // Band-passes the whole buffer around `centre` Hz with quality `q` and adds
  // the result, scaled, to a fresh buffer that replaces it (formants).
  void Formants(const std::vector<float>& centres, float q);
  void LowPass(float hz);
  // Scales so that the loudest sample reaches `peak`.
  void Normalize(float peak);
  // Soft saturation (tanh) with the given drive.
  void Saturate(float drive);

  std::vector<float>& Samples() { return buf_; }
  int SampleRate() const { return rate_; }
  std::shared_ptr<AudioClip> Make(const std::string& name) const;

 private:
  float Env(const Envelope& e, float t, float duration) const;
  void Add(long index, float v);
  std::vector<float> buf_;
  int rate_;
  bool wrap_ = false;
  unsigned noiseState_ = 0x12345678u;
};

}  // namespace engine
