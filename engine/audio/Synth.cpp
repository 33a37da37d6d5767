/*
 * Builds a sound by adding layers into one float buffer, reshaping the whole buffer and handing it
 * to an AudioClip. Tone and Vibrato share one oscillator loop and Noise has its own; both loops
 * weigh each sample by Env and mix it in through Add, which applies the wrap setting. The filters,
 * Normalize and Saturate rewrite what is there at the time, so their order matters and layers
 * added later miss them. SetWrap has to come before the layers and the LowPass that depend on it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// Square and saw are summed from their harmonics below the Nyquist
// frequency, so high notes and sweeps do not fold back as alias tones.
float WaveAt(Synth::Wave w, float phase, float freq, int rate) {  // phase in [0, 1)
  // At 44100 Hz a 1000 Hz note gets 22 harmonics; the cap of 40 bounds the work for low notes.
  const int harmonics = std::clamp(static_cast<int>(0.5f * static_cast<float>(rate) / std::max(freq, 1.0f)), 1, 40);
  switch (w) {
    case Synth::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Synth::Wave::Square: {
      float v = 0;
      for (int k = 1; k <= harmonics; k += 2) v += std::sin(kTwoPi * static_cast<float>(k) * phase) / static_cast<float>(k);
      return v * (4.0f / 3.14159265f);
    }
    case Synth::Wave::Saw: {
      float v = 0;
      for (int k = 1; k <= harmonics; ++k) v += std::sin(kTwoPi * static_cast<float>(k) * phase) / static_cast<float>(k);
      // The sine sum falls over the cycle; the minus sign makes it rise from about -1 to 1.
      return -v * (2.0f / 3.14159265f);
    }
    case Synth::Wave::Triangle:
      return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
  }
  return 0;
}
}  // namespace

size_t Synth::SampleCount(float seconds, int sampleRate) {
  return static_cast<size_t>(std::max(seconds, 0.0f) * static_cast<float>(sampleRate));
}

Synth::Synth(float seconds, int sampleRate) : buf_(SampleCount(seconds, sampleRate)), rate_(sampleRate) {}

// With attack 0.01 and decay 0.2, t = 0.21 gives exp(-1), about 0.37. The release fade multiplies
// that down towards zero at the end of the layer.
float Synth::Env(const Envelope& e, float t, float duration) const {
  float a = 1;
  if (e.attack > 0 && t < e.attack) a = t / e.attack;
  else if (e.decay > 0) a = std::exp(-(t - e.attack) / e.decay);
  const float left = duration - t;
  if (e.release > 0 && left < e.release) a *= std::max(left, 0.0f) / e.release;
  return a;
}

void Synth::Add(long index, float v) {
  const long n = static_cast<long>(buf_.size());
  if (n == 0) return;
  if (index >= n || index < 0) {
    if (!wrap_) return;
    // The second modulo handles negatives: in a buffer of 100, index -1 becomes 99.
    index = ((index % n) + n) % n;
  }
  buf_[static_cast<size_t>(index)] += v;
}

void Synth::Tone(Wave wave, float f0, float f1, float start, float duration, float amplitude, Envelope env) {
  Vibrato(wave, f0, f1, start, duration, amplitude, 0, 0, env);
}

void Synth::Vibrato(Wave wave, float f0, float f1, float start, float duration, float amplitude, float rate,
                    float depth, Envelope env) {
  const long first = std::lround(start * static_cast<float>(rate_));
  const long count = std::lround(duration * static_cast<float>(rate_));
  // A ratio makes the glide even in pitch: 220 to 880 Hz passes 440 halfway. If either end is not
  // positive the pitch stays at f0.
  const float ratio = f0 > 0 && f1 > 0 ? f1 / f0 : 1;
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate_);
    float f = f0 * std::pow(ratio, duration > 0 ? t / duration : 0);
    if (rate > 0) f *= 1 + depth * std::sin(kTwoPi * rate * t);
    // Phase is summed step by step, so a changing frequency bends the wave without jumps.
    phase += f / static_cast<double>(rate_);
    phase -= std::floor(phase);
    Add(first + i, amplitude * Env(env, t, duration) * WaveAt(wave, static_cast<float>(phase), f, rate_));
  }
}

void Synth::Noise(float start, float duration, float amplitude, Envelope env, float lp0, float lp1,
                  float highPass) {
  const long first = std::lround(start * static_cast<float>(rate_));
  const long count = std::lround(duration * static_cast<float>(rate_));
  float low = 0, hpIn = 0, hpOut = 0;
  const float dt = 1.0f / static_cast<float>(rate_);
  const float hpRc = highPass > 0 ? 1.0f / (kTwoPi * highPass) : 0;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) * dt;
    noiseState_ = noiseState_ * 1664525u + 1013904223u;
    // The top 24 bits map to -1 up to just under 1. The state carries on between calls, so a
    // second Noise layer continues the sequence instead of repeating it.
    const float white = static_cast<float>(noiseState_ >> 8) / 8388608.0f - 1.0f;
    const float cut = lp0 + (lp1 - lp0) * (duration > 0 ? t / duration : 0);
    const float a = 1 - std::exp(-kTwoPi * cut * dt);
    low += a * (white - low);
    float v = low;
    if (highPass > 0) {
      const float alpha = hpRc / (hpRc + dt);
      hpOut = alpha * (hpOut + v - hpIn);
      hpIn = v;
      v = hpOut;
    }
    Add(first + i, amplitude * Env(env, t, duration) * v);
  }
}

void Synth::Formants(const std::vector<float>& centres, float q) {
  // Each filter reads the untouched buffer and adds to `out`, so the bands run side by side; an
  // empty list of centres leaves silence.
  std::vector<float> out(buf_.size(), 0.0f);
  for (float fc : centres) {
    // A band-pass biquad (constant peak gain).
    const float w0 = kTwoPi * fc / static_cast<float>(rate_);
    const float alpha = std::sin(w0) / (2 * q);
    const float b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w0), a2 = 1 - alpha;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < buf_.size(); ++i) {
      const float x = buf_[i];
      const float y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      out[i] += y;
    }
  }
  buf_.swap(out);
}

void Synth::LowPass(float hz) {
  const float a = 1 - std::exp(-kTwoPi * hz / static_cast<float>(rate_));
  float y = 0;
  // A looping buffer starts the filter where its end leaves it.
  if (wrap_)
    for (float v : buf_) y += a * (v - y);
  for (float& v : buf_) v = y += a * (v - y);
}

void Synth::Normalize(float peak) {
  float m = 0;
  for (float s : buf_) m = std::max(m, std::fabs(s));
  // A silent buffer has no peak to scale by and would divide by zero.
  if (m <= 0) return;
  const float k = peak / m;
  for (float& s : buf_) s *= k;
}

void Synth::Saturate(float drive) {
  // Dividing by tanh(drive) keeps a full-scale sample at 1; with drive 2, 0.5 rises to about 0.79.
  const float norm = std::tanh(drive);
  for (float& s : buf_) s = std::tanh(s * drive) / norm;
}

std::shared_ptr<AudioClip> Synth::Make(const std::string& name) const { return AudioClip::FromFloats(name, buf_, rate_); }

}  // namespace engine
