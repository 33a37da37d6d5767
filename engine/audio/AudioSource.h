#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays clips through the Runtime's AudioDevice: one main voice (the clip,
// Play and Stop, looping if `loop`) and any number of one-shots that overlap
// freely. Mute keeps everything playing silently, so unmuting resumes where
// playback has got to. Disabling the object stops its voices.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;
  AudioBus bus = AudioBus::Effects;  // read when a voice starts
  // How many one-shots may overlap before recording one more allocates
  // (room made when the source wakes).
  size_t oneShotRoom = 8;

  float Volume() const { return volume_; }
  void SetVolume(float v);
  bool Mute() const { return mute_; }
  void SetMute(bool m);

  // Plays `clip` from its start on the main voice (a running one stops).
  void Play();
  void Stop();
  // Plays `c` once at the volume times `volumeScale`, beside anything else.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  bool IsPlaying() const;
  // Seconds into the main voice's clip.
  float Time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    int voice = -1;
    float scale = 1;
    std::shared_ptr<AudioClip> clip;  // kept alive while it plays
  };
  AudioDevice& Device() const;
  void Refresh();
  float volume_ = 1;
  bool mute_ = false;
  int voice_ = -1;
  std::shared_ptr<AudioClip> playing_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
