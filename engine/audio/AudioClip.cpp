/*
 * Holds 16-bit mono samples, converts floats to them, measures their level and writes them as WAV.
 * Readers go through Samples(), which runs MakeSamples once if the clip was built with a maker;
 * count and rate are fixed at construction.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

// count_ reads the member samples_, already filled because members initialise in declaration
// order.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), made_(true), count_(samples_.size()), rate_(sampleRate) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, SampleMaker make, int sampleRate)
    : name_(std::move(name)), make_(std::move(make)), count_(sampleCount), rate_(sampleRate) {}

void AudioClip::MakeSamples() const {
  // Moving the maker out frees whatever it captured once this call ends.
  SampleMaker make = std::move(make_);
  make_ = nullptr;
  if (make) samples_ = make();
  // The promised count wins: a short result is padded with zeros, a long one cut.
  samples_.resize(count_);
  // Stored last, so a reader that sees true through its acquire load also sees the finished
  // samples.
  made_.store(true, std::memory_order_release);
}

AudioClip::~AudioClip() {
  if (backendData && backendFree) backendFree(backendData);
}

std::vector<int16_t> AudioClip::ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::clamp(samples[i], -1.0f, 1.0f);
    // 1 becomes 32767, -1 becomes -32767 and 0.5 rounds to 16384.
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return pcm;
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, const std::vector<float>& samples,
                                                 int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), ToPcm(samples), sampleRate);
}

float AudioClip::Peak() const {
  // An int, since the absolute value of -32768 does not fit in 16 bits.
  int peak = 0;
  for (int16_t s : Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32767.0f;
}

float AudioClip::Rms() const {
  if (Samples().empty()) return 0;
  double sum = 0;
  for (int16_t s : Samples()) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(Samples().size())) / 32767.0);
}

namespace {
void Put32(std::FILE* f, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
}  // namespace

bool AudioClip::WriteWav(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(Samples().size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // 36 counts the header bytes after this field: 100 samples give 200 data bytes and 236 here.
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<uint32_t>(rate_));
  Put32(f, static_cast<uint32_t>(rate_) * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  for (int16_t s : Samples()) Put16(f, static_cast<uint16_t>(s));
  // Read before closing, which ends the stream; fclose can still fail while flushing.
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace engine
