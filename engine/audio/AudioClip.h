#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as mono 16-bit PCM, made by our own code (see
// Synth). Whether a source loops it is the source's setting.
class AudioClip {
 public:
  static constexpr int kDefaultRate = 44100;

  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kDefaultRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // From float samples in [-1, 1] (clipped outside).
  static std::shared_ptr<AudioClip> FromFloats(std::string name, const std::vector<float>& samples,
                                               int sampleRate = kDefaultRate);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return rate_; }
  size_t SampleCount() const { return samples_.size(); }
  const std::vector<int16_t>& Samples() const { return samples_; }
  float Length() const { return rate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(rate_) : 0; }
  // Peak and root-mean-square level, 0 to 1.
  float Peak() const;
  float Rms() const;

  // Writes a mono 16-bit WAV file; false when it cannot be written.
  bool WriteWav(const std::string& path) const;

  // A back end's own copy of the data (made on first play, freed with the clip).
  void* backendData = nullptr;
  void (*backendFree)(void*) = nullptr;

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  int rate_;
};

}  // namespace engine
