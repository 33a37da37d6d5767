/*
 * Turns clips into voices and tracks them by id. StartVoice logs the play, claims a slot, has
 * ChunkOf convert the clip for the open device and starts it on a mixer channel; on the null back
 * end it only notes the start time. Later calls resolve the id through Find, and channelVoice_
 * tells whether the channel still belongs to that voice, since the mixer hands finished channels
 * to new sounds. While the mixer is open in float stereo, the summed output passes through the
 * limiter on SDL's audio thread.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Only the starting number; StartVoice doubles it when every channel is busy.
constexpr int kChannels = 32;

// Clips whose data was converted for the open device; freed with the clip,
// or all at once when the device closes (cached clips outlive it).
struct Prepared {
  // Not owned. The entry goes when the clip's destructor calls FreeChunk, so the pointer does not
  // outlive the clip.
  AudioClip* clip;
  Mix_Chunk* chunk;
};
std::vector<Prepared>& PreparedClips() {
  static std::vector<Prepared> list;
  return list;
}

// Installed as the clip's backendFree. It removes the list entry along with the chunk, so
// FreeAllChunks cannot free the same chunk again.
void FreeChunk(void* p) {
  Mix_Chunk* c = static_cast<Mix_Chunk*>(p);
  auto& list = PreparedClips();
  std::erase_if(list, [c](const Prepared& e) { return e.chunk == c; });
  Mix_FreeChunk(c);
}

void FreeAllChunks() {
  for (const Prepared& e : PreparedClips()) {
    Mix_FreeChunk(e.chunk);
    // With both pointers cleared, the clip's destructor frees nothing, and a play after reopening
    // converts the clip again for the new device's format.
    e.clip->backendData = nullptr;
    e.clip->backendFree = nullptr;
  }
  PreparedClips().clear();
}

// The clip's data converted to the opened device format, made once.
Mix_Chunk* ChunkOf(AudioClip& clip) {
  if (clip.backendData) return static_cast<Mix_Chunk*>(clip.backendData);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.SampleRate(), format, static_cast<Uint8>(channels), rate) < 0)
    return nullptr;
  const int bytes = static_cast<int>(clip.SampleCount() * 2);
  cvt.len = bytes;
  // SDL converts in place, so the buffer must hold the data at its largest. 100 mono samples are
  // 200 bytes, but 800 as stereo float at the same rate.
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1)));
  if (!cvt.buf) return nullptr;
  SDL_memcpy(cvt.buf, clip.Samples().data(), static_cast<size_t>(bytes));
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  // The chunk points at this buffer instead of copying it, so the buffer is freed here only if no
  // chunk was made.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes));
  if (!chunk) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the buffer too
  clip.backendData = chunk;
  clip.backendFree = &FreeChunk;
  PreparedClips().push_back({&clip, chunk});
  return chunk;
}

// SDL_mixer sums its channels unclamped in this format, so the limiter sees
// the true sum.
constexpr Uint16 kFormat = AUDIO_F32SYS;
constexpr int kDeviceChannels = 2;
constexpr float kLookAheadSeconds = 0.003f;
constexpr float kReleaseSeconds = 0.25f;

// Called on the audio thread for each mixed block. len is in bytes and a stereo float frame takes
// 8, so 8192 bytes are 1024 frames.
void SDLCALL LimitMix(void* limiter, Uint8* stream, int len) {
  static_cast<Limiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                          static_cast<size_t>(len) / (sizeof(float) * kDeviceChannels));
}

// Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. fmax turns a NaN into 0, which is
// silence.
int MixVolume(float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

AudioDevice::AudioDevice(Runtime& rt) : rt_(rt) {
  voices_.reserve(64);
  plays_.resize(kMaxRecords);
  for (PlayRecord& r : plays_) {
    r.source.reserve(kNameRoom);
    r.clip.reserve(kNameRoom);
  }
}

AudioDevice::~AudioDevice() { Close(); }

// Does nothing if the mixer is already open. A failed open undoes the SDL audio start, leaving the
// null back end as it was.
bool AudioDevice::OpenMixer(std::string* error) {
  if (backend_ == Backend::Mixer) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  sdlAudioInit_ = true;
  if (Mix_OpenAudio(AudioClip::kDefaultRate, kFormat, kDeviceChannels, 1024) != 0) {
    if (error) *error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format == kFormat && channels == kDeviceChannels) {
    // The look-ahead is passed in frames: 0.003 s at 44100 Hz is 132.
    limiter_ = std::make_unique<Limiter>(kDeviceChannels, static_cast<int>(kLookAheadSeconds * static_cast<float>(rate)),
                                         kCeiling, kReleaseSeconds, rate);
    Mix_SetPostMix(&LimitMix, limiter_.get());
  } else {
    Log::Warning("The audio device opened without floating-point stereo; the mix is not limited");
  }
  Mix_AllocateChannels(kChannels);
  channelVoice_.assign(kChannels, -1);
  backend_ = Backend::Mixer;
  // Voices begun on the null back end have no channel, so they end here.
  for (Voice& v : voices_) v.active = false;
  return true;
}

// The order matters: sounds halt before their chunks are freed, and the limiter goes only after
// its callback is unhooked and the device closed. May be called repeatedly.
void AudioDevice::Close() {
  if (backend_ == Backend::Mixer) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    FreeAllChunks();
    Mix_CloseAudio();
    limiter_.reset();
    backend_ = Backend::Null;
  }
  if (sdlAudioInit_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
  }
  // Slots keep their generation, so ids handed out earlier still fail in Find once a slot is
  // reused.
  for (Voice& v : voices_) v.active = false;
}

double AudioDevice::Now() const { return rt_.Clock().unscaledTime; }

// A voice id is its slot plus kSlots times the slot's generation, so an id
// kept after its voice ended never reaches the voice that reuses the slot.
constexpr int kSlots = 4096;

AudioDevice::Voice* AudioDevice::Find(int voice) {
  return const_cast<Voice*>(static_cast<const AudioDevice*>(this)->Find(voice));
}
// Id 8197 is slot 5 (8197 % 4096) of generation 2 (8197 / 4096). It resolves only while slot 5 is
// active with that generation; negative ids, such as the -1 of a failed start, give null.
const AudioDevice::Voice* AudioDevice::Find(int voice) const {
  if (voice < 0) return nullptr;
  const int slot = voice % kSlots;
  if (slot >= static_cast<int>(voices_.size())) return nullptr;
  const Voice& v = voices_[slot];
  return v.active && v.generation == voice / kSlots ? &v : nullptr;
}

// The play is recorded before anything can fail, so the log also holds starts that returned -1.
int AudioDevice::StartVoice(AudioClip& clip, float volume, bool loop, const std::string& sourceName, bool muted,
                            bool oneShot, AudioBus bus) {
  if (playCount_ >= kMaxRecords) {  // keep the newer half; the older slots go to the end for reuse
    // At 512 records, 256 to 511 move to the front and the count drops to 256.
    std::rotate(plays_.begin(), plays_.begin() + static_cast<long>(kMaxRecords / 2), plays_.end());
    playCount_ -= kMaxRecords / 2;
  }
  PlayRecord& rec = plays_[playCount_++];
  rec.frame = rt_.Clock().frameCount;
  rec.source = sourceName;
  rec.clip = clip.Name();
  rec.volume = volume;
  rec.muted = muted;
  rec.loop = loop;
  rec.oneShot = oneShot;

  // Reuse a finished voice slot.
  int slot = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const int old = static_cast<int>(i) + kSlots * voices_[i].generation;
    if (!voices_[i].active || !IsVoicePlaying(old)) {
      // Clears a finished voice's claim on its channel; for an inactive slot Find gives null and
      // this does nothing.
      StopVoice(old);
      slot = static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) {
    // A slot of 4096 or more would run into the generation part of the id.
    if (voices_.size() >= static_cast<size_t>(kSlots)) return -1;
    slot = static_cast<int>(voices_.size());
    voices_.emplace_back();
  }
  Voice& v = voices_[slot];
  // The wrap at 2^18 keeps ids within an int: the largest is 4095 + 4096 * 262143 = 1073741823.
  const int generation = (v.generation + 1) % (1 << 18);
  // The reset leaves active false until the very end, so a failed start returns with the slot free
  // for reuse.
  v = Voice{};
  v.generation = generation;
  const int id = slot + kSlots * generation;
  v.clip = &clip;
  v.startedAt = Now();
  v.volume = volume;
  v.loop = loop;
  v.bus = bus;
  if (backend_ == Backend::Mixer) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) {
      Log::Warning("Audio clip '" + clip.Name() + "' could not be prepared: " + Mix_GetError());
      return -1;
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
      // Every channel busy: make room for more.
      const int n = Mix_AllocateChannels(-1);
      // The -1 above only queries the count. 32 channels become 64, and the added ones map to -1,
      // no voice.
      Mix_AllocateChannels(n * 2);
      channelVoice_.resize(static_cast<size_t>(n) * 2, -1);
      ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (ch < 0) return -1;
    }
    if (ch >= static_cast<int>(channelVoice_.size())) channelVoice_.resize(static_cast<size_t>(ch) + 1, -1);
    // The mixer reuses a channel once its sound ends, while the voice that had it may still be
    // marked active. It is retired here, so it cannot be taken for the new sound.
    if (int old = channelVoice_[ch]; old >= 0 && old != id)
      if (Voice* stale = Find(old)) stale->active = false;
    channelVoice_[ch] = id;
    v.channel = ch;
    // A mixer channel keeps its last volume, so the new voice must set its own.
    ApplyVolume(v);
  }
  v.active = true;
  return id;
}

void AudioDevice::StopVoice(int voice) {
  Voice* v = Find(voice);
  if (!v) return;
  // Halts only a channel this voice still holds; otherwise a late stop would silence another
  // voice.
  if (backend_ == Backend::Mixer && v->channel >= 0 && channelVoice_[v->channel] == voice) {
    Mix_HaltChannel(v->channel);
    channelVoice_[v->channel] = -1;
  }
  v->active = false;
}

void AudioDevice::SetVoiceVolume(int voice, float volume) {
  Voice* v = Find(voice);
  if (!v) return;
  v->volume = volume;
  if (v->channel >= 0 && v->channel < static_cast<int>(channelVoice_.size()) && channelVoice_[v->channel] == voice)
    ApplyVolume(*v);
}

void AudioDevice::ApplyVolume(const Voice& v) {
  if (backend_ == Backend::Mixer && v.channel >= 0)
    Mix_Volume(v.channel, MixVolume(v.volume * busGain_[static_cast<int>(v.bus)]));
}

void AudioDevice::SetBusGain(AudioBus bus, float gain) {
  busGain_[static_cast<int>(bus)] = std::clamp(gain, 0.0f, 1.0f);
  // Voices started later pick up the stored gain through ApplyVolume; this loop updates those that
  // still hold their channel.
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.active && v.bus == bus && v.channel >= 0 && v.channel < static_cast<int>(channelVoice_.size()) &&
        channelVoice_[v.channel] == static_cast<int>(i) + kSlots * v.generation)
      ApplyVolume(v);
  }
}

float AudioDevice::TakeLimiterLowestGain() {
  return limiter_ ? limiter_->TakeLowestGain() : 1.0f;
}

// The mixer is asked about the channel. The null back end goes by the clock: a 2 s clip started at
// 10 s plays until 12 s, and a loop until stopped.
bool AudioDevice::IsVoicePlaying(int voice) const {
  const Voice* v = Find(voice);
  if (!v) return false;
  if (backend_ == Backend::Mixer)
    return v->channel >= 0 && channelVoice_[v->channel] == voice && Mix_Playing(v->channel) != 0;
  return v->loop || Now() - v->startedAt < v->clip->Length();
}

// Computed from the clock on both back ends, not from the device's position. After 5 s a 2 s clip
// gives 1 when looping and 2 when not.
float AudioDevice::VoiceTime(int voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0;
  const float len = v->clip->Length();
  const float t = static_cast<float>(Now() - v->startedAt);
  if (len <= 0) return 0;
  return v->loop ? std::fmod(t, len) : std::fmin(t, len);
}

std::string AudioDevice::PlayLog() const {
  std::string out;
  char buf[64];
  for (const PlayRecord& p : Plays()) {
    // Only numbers go through the fixed buffer; names are appended directly, so their length does
    // not matter.
    std::snprintf(buf, sizeof buf, "%llu ", static_cast<unsigned long long>(p.frame));
    out += buf;
    out += p.source + " " + p.clip;
    std::snprintf(buf, sizeof buf, " %.2f", p.volume);
    out += buf;
    if (p.loop) out += " loop";
    if (p.oneShot) out += " one-shot";
    if (p.muted) out += " muted";
    out += "\n";
  }
  return out;
}

}  // namespace engine
