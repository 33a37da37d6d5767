#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as mono 16-bit PCM, made by our own code (see
// Synth). Whether a source loops it is the source's setting. A clip may be
// made with its samples still to come: its name, rate, sample count and
// length are known at once, and the samples are made on the first read
// (Samples, Peak, Rms, WriteWav; a real device reads them on the first
// play), exactly `sampleCount` of them. The samples may be made on another
// thread: whichever read comes first makes them, once, and any other reader
// waits until they are there. Everything else is for the main thread only.
class AudioClip {
 public:
  static constexpr int kDefaultRate = 44100;

  using SampleMaker = std::function<std::vector<int16_t>()>;

  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kDefaultRate);
  // Samples made by `make` on first use.
  AudioClip(std::string name, size_t sampleCount, SampleMaker make, int sampleRate = kDefaultRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // From float samples in [-1, 1] (clipped outside).
  static std::shared_ptr<AudioClip> FromFloats(std::string name, const std::vector<float>& samples,
                                               int sampleRate = kDefaultRate);
  // Float samples in [-1, 1] (clipped outside) as 16-bit PCM.
  static std::vector<int16_t> ToPcm(const std::vector<float>& samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return rate_; }
  size_t SampleCount() const { return count_; }
  const std::vector<int16_t>& Samples() const {
    if (!made_.load(std::memory_order_acquire)) std::call_once(once_, [this] { MakeSamples(); });
    return samples_;
  }
  // False while the samples of a clip made with a SampleMaker are still to come.
  bool HasSamples() const { return made_.load(std::memory_order_acquire); }
  float Length() const { return rate_ > 0 ? static_cast<float>(count_) / static_cast<float>(rate_) : 0; }
  // Peak and root-mean-square level, 0 to 1.
  float Peak() const;
  float Rms() const;

  // Writes a mono 16-bit WAV file; false when it cannot be written.
  bool WriteWav(const std::string& path) const;

  // A back end's own copy of the data (made on first play, freed with the clip).
  void* backendData = nullptr;
  void (*backendFree)(void*) = nullptr;

 private:
  void MakeSamples() const;

  std::string name_;
  mutable std::vector<int16_t> samples_;
  mutable SampleMaker make_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{false};
  size_t count_;
  int rate_;
};

}  // namespace engine
