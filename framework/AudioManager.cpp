/*
 * Plays queued music changes one at a time, while effects go straight to a second source.
 * PlayMusic only appends; Update takes the front clip and starts ChangeMusic, which fades over
 * several frames. isMusicTransitioning_ holds the queue back until that fade ends, and only then
 * does the new clip become currentMusic_.
 */
#include "framework/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Mirel {

void AudioManager::Awake() {
  if (!RegisterSingleton()) return;
  engine::AudioDevice& device = engine::AudioDevice::Of(GetRuntime());
  device.SetBusGain(engine::AudioBus::Music, musicGain);
  device.SetBusGain(engine::AudioBus::Effects, effectsGain);
  musicQueue_.clear();
  musicQueue_.reserve(4);
}

void AudioManager::PlayMusic(const Clip& music) {
  if (music == currentMusic_) return;
  musicQueue_.push_back(music);
}

void AudioManager::StopMusic() {
  if (audioSource) audioSource->Stop();
  currentMusic_.reset();
}

void AudioManager::Play(const Clip& clip, float volumeScale) {
  if (sfxAudioSource) sfxAudioSource->PlayOneShot(clip, volumeScale);
}

void AudioManager::MuteMusic() {
  if (audioSource) audioSource->SetMute(true);
}
void AudioManager::UnmuteMusic() {
  if (audioSource) audioSource->SetMute(false);
}
bool AudioManager::IsMusicMuted() const { return audioSource && audioSource->Mute(); }
void AudioManager::MuteSFX() {
  if (sfxAudioSource) sfxAudioSource->SetMute(true);
}
void AudioManager::UnmuteSFX() {
  if (sfxAudioSource) sfxAudioSource->SetMute(false);
}
bool AudioManager::IsSFXMuted() const { return sfxAudioSource && sfxAudioSource->Mute(); }

void AudioManager::Update() {
  if (musicQueue_.empty() || isMusicTransitioning_) return;
  Clip next = musicQueue_.front();
  musicQueue_.erase(musicQueue_.begin());
  StartRoutine(ChangeMusic(std::move(next)));
}

engine::Routine AudioManager::ChangeMusic(Clip music) {
  // The same clip can be queued twice before it becomes current; the second copy ends here without
  // a fade.
  if (isMusicTransitioning_ || music == currentMusic_) co_return;
  isMusicTransitioning_ = true;
  engine::AudioSource* src = audioSource;
  if (!src) {
    isMusicTransitioning_ = false;
    co_return;
  }
  if (currentMusic_) {
    // Each step keeps three quarters of the volume: 1, 0.75, 0.56 and so on, passing below 0.1 at
    // the ninth step.
    while (src->Volume() > 0.1f) {
      src->SetVolume(src->Volume() - src->Volume() * 0.25f);
      co_await engine::WaitFrame();
    }
    src->SetVolume(0);
  }
  src->clip = music;
  src->Play();
  // Each step closes a quarter of the gap to 1, so the volume only approaches it; the loop stops
  // at 0.9 and the rest is set at once.
  while (src->Volume() < 0.9f) {
    src->SetVolume(src->Volume() + (1 - src->Volume()) * 0.25f);
    co_await engine::WaitFrame();
  }
  src->SetVolume(1);
  isMusicTransitioning_ = false;
  currentMusic_ = music;
}

}  // namespace Mirel
