#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Mirel {

// Music and sound effects of the whole run. Music changes are queued and
// cross over on one source with a frame-by-frame fade (out, switch, in);
// effects are one-shots on a second source that overlap freely. Each source
// mutes on its own and keeps playing while muted.
class AudioManager : public Singleton<AudioManager> {
 public:
  static constexpr std::string_view TypeName = "Mirel.AudioManager";
  using Clip = std::shared_ptr<engine::AudioClip>;

  // The two sources; set by the manager's template.
  engine::AudioSource* audioSource = nullptr;
  engine::AudioSource* sfxAudioSource = nullptr;
  // Gains of the device's music and effects buses, set at creation (each
  // piece and sound is made near full scale; the effects keep room for a
  // few at once and the music sits under them). Template-set.
  float musicGain = 1;    // linear, 1 = full scale; 0 silences the bus
  float effectsGain = 1;  // linear, 1 = full scale; 0 silences the bus

  void PlayMusic(const Clip& music);
  void StopMusic();
  void Play(const Clip& clip) { Play(clip, 1.0f); }
  void Play(const Clip& clip, float volumeScale);
  void MuteMusic();
  void UnmuteMusic();
  bool IsMusicMuted() const;
  void MuteSFX();
  void UnmuteSFX();
  bool IsSFXMuted() const;

  bool IsMusicTransitioning() const { return isMusicTransitioning_; }
  const Clip& CurrentMusic() const { return currentMusic_; }
  const std::vector<Clip>& MusicQueue() const { return musicQueue_; }

  void Awake() override;
  void Update() override;

 private:
  engine::Routine ChangeMusic(Clip music);
  bool isMusicTransitioning_ = false;
  std::vector<Clip> musicQueue_;
  Clip currentMusic_;
};

}  // namespace Mirel
