#include "framework/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Mirel {

void AudioManager::Awake() {
  if (!RegisterSingleton()) return;
  engine::AudioDevice& device = engine::AudioDevice::Of(GetRuntime());
  device.SetBusGain(engine::AudioBus::Music, musicGain);
  device.SetBusGain(engine::AudioBus::Effects, effectsGain);
  musicQueue.clear();
  musicQueue.reserve(4);
}

void AudioManager::PlayMusic(const Clip& music) {
  if (music == currentMusic) return;
  musicQueue.push_back(music);
}

void AudioManager::StopMusic() {
  if (audioSource) audioSource->Stop();
  currentMusic.reset();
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
  if (musicQueue.empty() || isMusicTransitioning) return;
  Clip next = musicQueue.front();
  musicQueue.erase(musicQueue.begin());
  StartRoutine(ChangeMusic(std::move(next)));
}

engine::Routine AudioManager::ChangeMusic(Clip music) {
  if (isMusicTransitioning || music == currentMusic) co_return;
  isMusicTransitioning = true;
  engine::AudioSource* src = audioSource;
  if (!src) {
    isMusicTransitioning = false;
    co_return;
  }
  if (currentMusic) {
    while (src->Volume() > 0.1f) {
      src->SetVolume(src->Volume() - src->Volume() * 0.25f);
      co_await engine::WaitFrame();
    }
    src->SetVolume(0);
  }
  src->clip = music;
  src->Play();
  while (src->Volume() < 0.9f) {
    src->SetVolume(src->Volume() + (1 - src->Volume()) * 0.25f);
    co_await engine::WaitFrame();
  }
  src->SetVolume(1);
  isMusicTransitioning = false;
  currentMusic = music;
}

}  // namespace Mirel
