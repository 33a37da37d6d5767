/*
 * Plays one main clip and any number of overlapping one-shots as voices of the runtime's
 * AudioDevice. It keeps the voice ids, and volume and mute changes reach running voices through
 * Refresh. Disabling the component stops them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioDevice& AudioSource::Device() const { return AudioDevice::Of(GetRuntime()); }

void AudioSource::Awake() { oneShots_.reserve(oneShotRoom); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  for (OneShot& s : oneShots_) Device().StopVoice(s.voice);
  oneShots_.clear();
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Refresh();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  Refresh();
}

void AudioSource::Refresh() {
  // Muting sets the volume to 0 without stopping the voice, so unmuting resumes further along the
  // clip.
  if (voice_ >= 0) Device().SetVoiceVolume(voice_, mute_ ? 0 : volume_);
  for (OneShot& s : oneShots_) Device().SetVoiceVolume(s.voice, mute_ ? 0 : volume_ * s.scale);
}

void AudioSource::Play() {
  // Comes before the checks, so a repeated Play restarts the sound and one without a clip just
  // stops it.
  Stop();
  if (!clip || !IsActiveAndEnabled()) return;
  // The device's voice holds a plain pointer, so this reference keeps the clip alive even if
  // `clip` is reassigned.
  playing_ = clip;
  voice_ = Device().StartVoice(*clip, mute_ ? 0 : volume_, loop, GameObject().Name(), mute_, false, bus);
}

void AudioSource::Stop() {
  if (voice_ >= 0) Device().StopVoice(voice_);
  voice_ = -1;
  playing_.reset();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c || !IsActiveAndEnabled()) return;
  AudioDevice& dev = Device();
  std::erase_if(oneShots_, [&dev](const OneShot& s) { return !dev.IsVoicePlaying(s.voice); });
  const float scale = std::max(volumeScale, 0.0f);
  // Volume 0.8 at scale 2 is capped from 1.6 to 1.
  const int v = dev.StartVoice(*c, mute_ ? 0 : std::min(volume_ * scale, 1.0f), false, GameObject().Name(), mute_, true,
                               bus);
  if (v >= 0) oneShots_.push_back(OneShot{v, scale, c});
}

bool AudioSource::IsPlaying() const { return voice_ >= 0 && Device().IsVoicePlaying(voice_); }

float AudioSource::Time() const { return voice_ >= 0 ? Device().VoiceTime(voice_) : 0; }

}  // namespace engine
