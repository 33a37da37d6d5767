#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;
class Limiter;

// Where a voice is mixed: each bus has a gain of its own (1 unless set), so
// music can sit under the effects with room to spare.
enum class AudioBus { Effects, Music };

// The Runtime's audio output: voices that play clips at a volume, once or
// looping. It starts on the null back end, which makes no sound and only
// keeps time (tests, headless runs); OpenMixer switches to SDL_mixer on the
// real device (or on SDL's dummy driver). Either way every start of a voice
// is recorded, so a run can list what it played.
//
// On the mixer a voice sounds at its volume times its bus's gain; the voices
// are summed in floating point and the sum goes through a limiter
// (`kCeiling`, about -1 dBFS, a 3 ms look-ahead), so the output never
// reaches full scale however many loud voices play at once.
class AudioDevice : public RuntimeSystem {
 public:
  enum class Backend { Null, Mixer };
  static constexpr float kCeiling = 0.89f;
  struct PlayRecord {
    uint64_t frame = 0;
    std::string source;
    std::string clip;
    float volume = 0;  // as played (0 when muted)
    bool muted = false;
    bool loop = false;
    bool oneShot = false;
  };

  explicit AudioDevice(Runtime& rt);
  ~AudioDevice() override;
  static AudioDevice& Of(Runtime& rt) { return rt.GetSystem<AudioDevice>(); }

  // Opens the SDL audio device through SDL_mixer. False (with `error`) when
  // it cannot; the device then stays on the null back end.
  bool OpenMixer(std::string* error = nullptr);
  void Close();
  Backend GetBackend() const { return backend_; }

  // A new voice; its id, or -1 when none could be started.
  int StartVoice(AudioClip& clip, float volume, bool loop, const std::string& sourceName, bool muted,
                 bool oneShot, AudioBus bus = AudioBus::Effects);
  void StopVoice(int voice);
  void SetVoiceVolume(int voice, float volume);
  bool IsVoicePlaying(int voice) const;
  // Seconds the voice has played (wrapping for a loop).
  float VoiceTime(int voice) const;

  // Gain of a bus, 0 to 1; a change reaches the voices already playing.
  void SetBusGain(AudioBus bus, float gain);
  float BusGain(AudioBus bus) const { return busGain_[static_cast<int>(bus)]; }
  // The lowest gain the limiter applied since the last call (1: it left the
  // mix alone), or 1 on the null back end.
  float TakeLimiterLowestGain();

  // The recent plays, oldest first. The recording keeps at most kMaxRecords
  // (the older half is dropped when it is full), so a long run does not grow
  // it without end.
  static constexpr size_t kMaxRecords = 512;
  std::span<const PlayRecord> Plays() const { return {plays_.data(), playCount_}; }
  void ClearPlays() { playCount_ = 0; }
  // One line per recorded play: "frame source clip volume [loop] [one-shot] [muted]".
  std::string PlayLog() const;

 private:
  struct Voice {
    AudioClip* clip = nullptr;
    double startedAt = 0;
    float volume = 0;
    int channel = -1;
    int generation = 0;
    bool loop = false;
    bool active = false;
    AudioBus bus = AudioBus::Effects;
  };
  void ApplyVolume(const Voice& v);
  double Now() const;
  Voice* Find(int voice);
  const Voice* Find(int voice) const;
  Runtime& rt_;
  Backend backend_ = Backend::Null;
  bool sdlAudioInit_ = false;
  std::vector<Voice> voices_;
  std::vector<int> channelVoice_;  // mixer channel -> voice id
  // Every record's slot is made at once, with room for names of up to
  // kNameRoom characters, and slots are reused: recording allocates nothing.
  static constexpr size_t kNameRoom = 47;
  std::vector<PlayRecord> plays_;
  size_t playCount_ = 0;
  float busGain_[2] = {1, 1};
  std::unique_ptr<Limiter> limiter_;  // runs on the audio thread while the mixer is open
};

}  // namespace engine
