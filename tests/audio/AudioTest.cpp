/*
 * Drives the audio stack from the source component up to the music manager and reads back what
 * happened from the plays the device records, each with its clip, volume, mute flag and frame
 * number. The source and manager tests run on a harness whose frames move time on by hand, so
 * positions and fades are exact; the two mixer tests open the real back end on a dummy driver. The
 * limiter is fed raw sample buffers with no device at all. The last tests read clip samples
 * directly, which is what makes lazily built clips produce them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Synth.h"
#include "framework/AudioManager.h"
#include "support/Harness.h"
#include "templates/AudioTemplates.h"

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using engine::Object;
using Mirel::AudioManager;
using testing_support::Harness;

namespace {

// At 1000 samples a second one sample is one millisecond, so 0.5 s gives 500 zeros. The cast drops
// any fraction of a millisecond.
std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0), 1000);
}

// Takes the names in the order of the device's record, one-shots and muted plays included, so a
// test can compare a whole history with one list.
std::vector<std::string> ClipsPlayed(const AudioDevice& dev) {
  std::vector<std::string> out;
  for (const auto& p : dev.Plays()) out.push_back(p.clip);
  return out;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    o = Object::Create("speaker");
    src = o->AddComponent<AudioSource>();
  }
  // A frame lasts 0.1 s here, so three frames are 0.3 s. The member is built before the
  // constructor's body runs, which means the runtime is already up when the object is created.
  Harness h{0.1f};
  Object* o;
  AudioSource* src;
};

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthOrForeverWhenLooping) {
  src->clip = Silence("beep", 0.5f);
  src->Play();
  h.Frames(3);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), 0.3f, 1e-4f);
  // These frames bring the total to 0.6 s, past the clip's 0.5 s, so the source has to stop
  // without a call to Stop().
  h.Frames(3);
  EXPECT_FALSE(src->IsPlaying());

  src->loop = true;
  src->Play();
  h.Frames(12);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), 0.2f, 1e-3f);  // 1.2 s into a 0.5 s loop
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  // The looping run wrapped twice in its 1.2 s, yet there are only two entries: a record stands
  // for a call to Play(), not for a pass through the clip.
  EXPECT_EQ(ClipsPlayed(AudioDevice::Of(h.Rt())), (std::vector<std::string>{"beep", "beep"}));
}

TEST_F(AudioSourceTest, MutedPlaybackGoesOnSilentlyAndOneShotsOverlap) {
  src->clip = Silence("music", 2);
  src->SetVolume(0.8f);
  src->Play();
  src->SetMute(true);
  // Half a second passes under mute. The time read after unmuting must include it, so muting may
  // not pause the voice.
  h.Frames(5);
  EXPECT_TRUE(src->IsPlaying());
  src->SetMute(false);
  EXPECT_NEAR(src->Time(), 0.5f, 1e-4f);  // resumed where it had got to

  auto shot = Silence("shot", 0.3f);
  src->PlayOneShot(shot, 0.5f);
  src->PlayOneShot(shot);
  src->SetMute(true);
  // Mute wins over the scale: even at twice the volume this shot is recorded at 0, and it still
  // gets a record.
  src->PlayOneShot(shot, 2);
  EXPECT_TRUE(src->IsPlaying());  // one-shots leave the main voice alone
  // Entry 0 is the music and entries 1 to 3 are the shots, hence the i + 1 below.
  const auto& plays = AudioDevice::Of(h.Rt()).Plays();
  ASSERT_EQ(plays.size(), 4u);
  struct Expect {
    float volume;
    bool muted;
  };
  // A one-shot's volume is the source's volume times its own scale: 0.8 * 0.5 = 0.4, then 0.8 * 1
  // = 0.8.
  const Expect expect[] = {{0.4f, false}, {0.8f, false}, {0.0f, true}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(plays[i + 1].oneShot);
    EXPECT_NEAR(plays[i + 1].volume, expect[i].volume, 1e-5f);
    EXPECT_EQ(plays[i + 1].muted, expect[i].muted);
    EXPECT_EQ(plays[i + 1].frame, plays[0].frame + 5);
  }
  // Deactivating the object is enough to end its main voice; nothing calls Stop().
  o->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, TheRecordingKeepsTheNewestPlaysWithinItsBound) {
  auto shot = Silence("shot", 0.01f);
  for (size_t i = 0; i < AudioDevice::kMaxRecords + 100; ++i) {
    // The volumes cycle from 0.0 to 0.9. A device that skipped recording the silent ones would
    // leave gaps in the frame numbers checked below.
    src->PlayOneShot(shot, static_cast<float>(i % 10) / 10);
    h.Frame();
  }
  const auto& plays = AudioDevice::Of(h.Rt()).Plays();
  EXPECT_LE(plays.size(), AudioDevice::kMaxRecords);
  // Old records may be dropped in blocks, but at least half of the bound has to remain.
  EXPECT_GE(plays.size(), AudioDevice::kMaxRecords / 2);
  // With one shot a frame, the kept records must be an unbroken run of frame numbers, so none may
  // be lost from the middle.
  for (size_t i = 1; i < plays.size(); ++i) EXPECT_EQ(plays[i].frame, plays[i - 1].frame + 1);
  EXPECT_EQ(plays.back().frame + 1, h.Rt().Clock().frameCount);  // played just before the last frame
}

TEST(AudioMixerTest, TheSdlBackEndPlaysAndStopsOnTheDummyDriver) {
  // The final 0 keeps a driver already set in the environment. The variable has to be in place
  // before OpenMixer() starts SDL's audio.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Harness h;
  AudioDevice& dev = AudioDevice::Of(h.Rt());
  std::string error;
  ASSERT_TRUE(dev.OpenMixer(&error)) << error;
  EXPECT_EQ(dev.GetBackend(), AudioDevice::Backend::Mixer);
  Object* o = Object::Create("speaker");
  auto* src = o->AddComponent<AudioSource>();
  src->clip = Ombrel::SoundRecipes::Get("coin");
  src->loop = true;
  src->Play();
  src->PlayOneShot(Ombrel::SoundRecipes::Get("click"));
  h.Frame();
  EXPECT_TRUE(src->IsPlaying());
  src->SetMute(true);
  EXPECT_TRUE(src->IsPlaying());
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(ClipsPlayed(dev), (std::vector<std::string>{"coin", "click"}));
  dev.Close();
}

// Stereo frames of a sine at `amplitude` on both channels.
std::vector<float> Sine(size_t frames, float amplitude, float period = 50) {
  // The channels are interleaved: frame f sits at 2f and 2f + 1, so the buffer holds twice as many
  // floats as frames.
  std::vector<float> out(frames * 2);
  for (size_t f = 0; f < frames; ++f)
    out[2 * f] = out[2 * f + 1] = amplitude * std::sin(6.2831853f * static_cast<float>(f) / period);
  return out;
}

TEST(LimiterTest, QuietSignalsPassUnchangedLateAndLoudOnesStayUnderTheCeilingWithoutAStep) {
  struct Case {
    const char* what;
    float amplitude;
    bool limited;
  };
  for (const Case& c : {Case{"quiet", 0.5f, false}, Case{"twice full scale", 2.0f, true},
                        Case{"four voices at full scale", 4.0f, true}}) {
    SCOPED_TRACE(c.what);
    engine::Limiter limiter(2, 64, 0.89f, 0.05f, 1000);
    const std::vector<float> in = Sine(400, c.amplitude);
    std::vector<float> out = in;
    limiter.Process(out.data(), 150);  // in two calls: the state carries over
    // 150 stereo frames are 300 floats, so the second call starts there and takes the remaining
    // 250 of the 400 frames.
    limiter.Process(out.data() + 300, 250);
    // Latency() counts frames; doubling it gives the offset in interleaved floats.
    const size_t late = static_cast<size_t>(limiter.Latency()) * 2;
    float peak = 0, largestStep = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      peak = std::max(peak, std::fabs(out[i]));
      // The neighbour two floats back is the same channel one frame earlier. One float back would
      // be the other channel.
      if (i >= 2) largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 2]));
    }
    EXPECT_LE(peak, 0.89f);
    if (!c.limited) {
      // The first `late` floats come out before any input has passed through the delay, so the
      // comparison starts after them.
      for (size_t i = late; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - late]) << i;
      EXPECT_FLOAT_EQ(limiter.TakeLowestGain(), 1.0f);
    } else {
      EXPECT_GT(peak, 0.85f) << "limited to the ceiling, not far below it";
      // The deepest gain is the one that brings the peak to the ceiling: 0.89 / 2 = 0.445 and 0.89
      // / 4 = 0.2225.
      EXPECT_NEAR(limiter.TakeLowestGain(), 0.89f / c.amplitude, 0.02f);
      EXPECT_FLOAT_EQ(limiter.TakeLowestGain(), 1.0f) << "taking the lowest gain starts it over";
      // A sine of period 50 steps at most 2 pi / 50 of its amplitude a frame:
      // the gain rides it without a jump of its own.
      EXPECT_LT(largestStep, 0.89f * 6.2831853f / 50 * 1.2f);
    }
  }
}

TEST(LimiterTest, TheGainComesBackOverTheReleaseOnceTheLoudPartHasGone) {
  engine::Limiter limiter(2, 16, 0.89f, 0.2f, 1000);  // regains full gain over 200 frames
  // 1.78 is twice the ceiling, so the loud part pulls the gain down to about a half. The quiet
  // part alone would need no limiting.
  std::vector<float> loud = Sine(200, 1.78f), quiet = Sine(400, 0.4f);
  limiter.Process(loud.data(), 200);
  limiter.Process(quiet.data(), 400);
  // Output divided by input gives the gain. The output is 15 frames late, so frame 52 carries
  // input frame 37, where the sine is close to -1 and the division is well away from zero.
  const float early = quiet[2 * 52 + 1] / (0.4f * std::sin(6.2831853f * (52 - 15) / 50.0f));
  EXPECT_LT(std::fabs(early), 0.95f) << "still recovering just after the loud part";
  // From quiet frame 200 on the gain must be back at one, leaving only the 15-frame delay. The
  // input is computed again because Process() overwrote the buffer.
  for (size_t f = 200; f < 400; ++f) {
    const float expected = 0.4f * std::sin(6.2831853f * static_cast<float>(f - 15) / 50.0f);
    ASSERT_NEAR(quiet[2 * f], expected, 1e-5f) << f;
  }
}

TEST(AudioMixerTest, BusGainsScaleTheMixAndTheLimiterCatchesWhatStillSumsOverFullScale) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Harness h;
  AudioDevice& dev = AudioDevice::Of(h.Rt());
  std::string error;
  ASSERT_TRUE(dev.OpenMixer(&error)) << error;
  std::vector<int16_t> square(22050);
  // The sign flips every 50 samples, which makes a 441 Hz square wave at about 0.98 of full scale.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 32000 : -32000;
  auto loud = std::make_shared<AudioClip>("loud", square, 44100);
  auto mixed = [&](float effectsGain) {
    dev.SetBusGain(engine::AudioBus::Effects, effectsGain);
    // Reading the lowest gain also resets it, so this call throws away what was measured before
    // the voices start.
    dev.TakeLimiterLowestGain();
    for (int i = 0; i < 3; ++i) dev.StartVoice(*loud, 1, true, "speaker", false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the dummy device mixes in real time
    const float lowest = dev.TakeLimiterLowestGain();
    return lowest;
  };
  // Three voices at 0.98 and a quarter gain sum to about 0.73, so the limiter has nothing to do.
  EXPECT_FLOAT_EQ(mixed(0.25f), 1.0f) << "three voices at a quarter sum under the ceiling";
  // The clip lasts half a second but the wait only 150 ms. Closing the mixer ends these voices
  // before the second run adds its own.
  dev.Close();
  ASSERT_TRUE(dev.OpenMixer(&error)) << error;
  // At full gain the sum is about 2.93. Holding that to full scale already takes a gain near 0.34,
  // below the 0.5 tested.
  EXPECT_LT(mixed(1.0f), 0.5f) << "three at full scale are held down to the ceiling";
  EXPECT_FLOAT_EQ(dev.BusGain(engine::AudioBus::Effects), 1.0f);
  EXPECT_FLOAT_EQ(dev.BusGain(engine::AudioBus::Music), 1.0f);
  dev.Close();
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates have to be registered before Instance() is asked for the manager, whose two
    // sources come from one.
    RegisterAudioTemplates();
    manager = AudioManager::Instance();
  }
  float MusicVolume() const { return manager->audioSource->Volume(); }
  // The music volume after each of `n` frames.
  std::vector<float> Volumes(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) {
      h.Frame();
      v.push_back(MusicVolume());
    }
    return v;
  }
  Harness h;
  AudioManager* manager = nullptr;
  std::shared_ptr<AudioClip> calm = Silence("calm", 30), battle = Silence("battle", 30);
};

TEST_F(AudioManagerTest, TheTemplateCarriesAMusicAndAnEffectsSourceThatSurviveSceneLoads) {
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->audioSource, nullptr);
  ASSERT_NE(manager->sfxAudioSource, nullptr);
  EXPECT_NE(manager->audioSource, manager->sfxAudioSource);
  EXPECT_TRUE(manager->audioSource->loop);
  // Being in the persistent scene is what carries the manager through a scene load; no load is run
  // here.
  EXPECT_EQ(manager->GameObject().GetScene(), h.Rt().PersistentScene());
  EXPECT_EQ(AudioManager::Instance(), manager);
  // A second manager made by hand removes itself.
  Object* dup = Object::Create("dup");
  dup->AddComponent<AudioManager>();
  h.Frame();
  EXPECT_EQ(AudioManager::Instance(), manager);
}

TEST_F(AudioManagerTest, AChangeFadesOutOverNineFramesThenFadesTheNewPieceInOverNine) {
  manager->PlayMusic(calm);
  h.Frame();  // nothing was playing: no fade-out, and already at full volume
  EXPECT_EQ(manager->CurrentMusic(), calm);
  EXPECT_FALSE(manager->IsMusicTransitioning());
  EXPECT_FLOAT_EQ(MusicVolume(), 1);

  // Drops the record of the first piece, so that the new one must be the only entry below.
  AudioDevice::Of(h.Rt()).ClearPlays();
  manager->PlayMusic(battle);
  const uint64_t first = h.Rt().Clock().frameCount + 1;
  const std::vector<float> v = Volumes(20);
  // Each fade-out frame keeps three quarters of the volume: 0.75 after the first, about 0.075
  // after the ninth.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(v[i], std::pow(0.75f, i + 1), 1e-5f) << "fade-out frame " << i + 1;
  // Each fade-in step closes a quarter of the gap to 1: 0.25, then 0.4375, up to about 0.925 at
  // the ninth.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(v[9 + i], 1 - std::pow(0.75f, i + 1), 1e-5f) << "fade-in step " << i + 1;
  // The tenth step lands on exactly 1 rather than on the 0.944 the curve would give, so the fade
  // ends instead of creeping on.
  EXPECT_FLOAT_EQ(v[18], 1);
  EXPECT_FLOAT_EQ(v[19], 1);
  const auto& plays = AudioDevice::Of(h.Rt()).Plays();
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "battle");
  // The piece starts in the same frame as its first fade-in step, v[9].
  EXPECT_EQ(plays[0].frame, first + 9);  // the tenth frame
  EXPECT_EQ(manager->CurrentMusic(), battle);
}

TEST_F(AudioManagerTest, RepeatedRequestsAndStopsFollowTheCurrentPiece) {
  manager->PlayMusic(calm);
  h.Frame();
  manager->PlayMusic(calm);  // current: nothing queued
  EXPECT_TRUE(manager->MusicQueue().empty());
  manager->PlayMusic(battle);
  manager->PlayMusic(battle);  // queued twice
  EXPECT_EQ(manager->MusicQueue().size(), 2u);
  // One change takes 19 frames, so 25 leave room for the second request too. By then the piece is
  // current, so that request is dropped without a second play.
  h.Frames(25);
  EXPECT_TRUE(manager->MusicQueue().empty());
  EXPECT_EQ(ClipsPlayed(AudioDevice::Of(h.Rt())), (std::vector<std::string>{"calm", "battle"}));

  manager->StopMusic();
  EXPECT_FALSE(manager->audioSource->IsPlaying());
  EXPECT_EQ(manager->CurrentMusic(), nullptr);
  manager->audioSource->SetVolume(0.5f);
  manager->PlayMusic(battle);
  h.Frame();  // no fade-out: the piece starts at once and fades in from 0.5
  EXPECT_EQ(ClipsPlayed(AudioDevice::Of(h.Rt())).back(), "battle");
  // The fade starts from the volume the source has, not from zero: 0.5 plus a quarter of the
  // missing 0.5 is 0.625.
  EXPECT_NEAR(MusicVolume(), 0.625f, 1e-5f);
}

TEST_F(AudioManagerTest, MutesLiveInTheSourcesAndEffectsOverlap) {
  manager->PlayMusic(calm);
  h.Frame();
  manager->MuteMusic();
  EXPECT_TRUE(manager->IsMusicMuted());
  EXPECT_TRUE(manager->audioSource->IsPlaying());
  manager->UnmuteMusic();
  EXPECT_FALSE(manager->IsMusicMuted());

  auto& dev = AudioDevice::Of(h.Rt());
  dev.ClearPlays();
  manager->MuteSFX();
  manager->Play(Ombrel::SoundRecipes::Get("coin"));
  EXPECT_TRUE(manager->IsSFXMuted());
  manager->UnmuteSFX();
  // Puts the muted coin in an earlier frame than the three effects below, which must share one.
  h.Frame();
  manager->Play(Ombrel::SoundRecipes::Get("coin"));
  manager->Play(Ombrel::SoundRecipes::Get("pistol_shot"), 0.5f);
  manager->Play(Ombrel::SoundRecipes::Get("melee_hit"));
  const auto& p = dev.Plays();
  ASSERT_EQ(p.size(), 4u);  // the muted coin is not played again on unmute
  EXPECT_TRUE(p[0].muted);
  EXPECT_FLOAT_EQ(p[0].volume, 0);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_FALSE(p[i].muted);
    EXPECT_EQ(p[i].frame, p[1].frame);
  }
  EXPECT_FLOAT_EQ(p[2].volume, 0.5f);
}

// A clip made with its samples still to come is played headless (the null
// back end records plays) without ever making them; the first read makes
// them once, exactly as many as announced.
TEST(AudioClipTest, SamplesStillToComeAreMadeOnFirstReadOnly) {
  // The maker returns the announced count, too few samples and too many.
  for (const size_t made : {size_t{500}, size_t{480}, size_t{650}}) {  // for an announced 500
    SCOPED_TRACE(made);
    int makes = 0;
    // The lambda holds `makes` by reference, so the clip must not be read after this pass of the
    // loop ends.
    auto clip = std::make_shared<AudioClip>("late", 500, [&makes, made] {
      ++makes;
      return std::vector<int16_t>(made, 1000);
    }, 1000);
    EXPECT_FALSE(clip->HasSamples());
    EXPECT_EQ(clip->SampleCount(), 500u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    Harness h;
    Object* o = Object::Create("speaker");
    auto* src = o->AddComponent<AudioSource>();
    src->clip = clip;
    src->Play();
    h.Seconds(0.25f);
    EXPECT_TRUE(src->IsPlaying());
    h.Seconds(0.5f);
    EXPECT_FALSE(src->IsPlaying());
    // A whole play has run to its end by now, timed by the announced count alone: 500 samples at
    // 1000 a second.
    EXPECT_EQ(makes, 0);
    // Whatever the maker returned, the clip has the announced size: 480 are brought up to it and
    // 650 cut down.
    EXPECT_EQ(clip->Samples().size(), 500u);
    EXPECT_NEAR(clip->Peak(), 1000 / 32767.0f, 1e-6f);
    EXPECT_TRUE(clip->HasSamples());
    EXPECT_EQ(makes, 1);
  }
  // The game's recipes: the shared clip makes the same samples as a fresh build.
  auto coin = Ombrel::SoundRecipes::Get("coin");
  EXPECT_EQ(coin, Ombrel::SoundRecipes::Get("coin"));
  const size_t announced = coin->SampleCount();
  // Get() hands out one shared clip, while Build() makes a separate one, so equal samples show
  // that a recipe gives the same result each time.
  EXPECT_EQ(coin->Samples(), Ombrel::SoundRecipes::Build("coin")->Samples());
  EXPECT_EQ(coin->Samples().size(), announced);
}

// The alarm's pitch climbs and falls: count zero crossings in short windows.
float PitchAt(const AudioClip& c, float t) {
  const auto& s = c.Samples();
  // The window is a fiftieth of a second, whatever the clip's sample rate.
  const size_t from = static_cast<size_t>(t * c.SampleRate()), n = c.SampleRate() / 50;
  int crossings = 0;
  for (size_t i = from + 1; i < from + n && i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  // Times 50 gives crossings a second, and a period has two: 18 crossings make 450 Hz. One
  // crossing more or less moves the result by 25 Hz.
  return crossings * 50.0f / 2;
}

TEST(SoundRecipeTest, EveryRecipeMakesAnAudibleUnclippedClip) {
  for (const std::string& name : Ombrel::SoundRecipes::Names()) {
    SCOPED_TRACE(name);
    auto clip = Ombrel::SoundRecipes::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_GT(clip->Length(), 0.02f);
    EXPECT_GT(clip->Peak(), 0.3f);
    EXPECT_LT(clip->Peak(), 0.95f);
    EXPECT_GT(clip->Rms(), 0.02f);
  }
  EXPECT_EQ(Ombrel::SoundRecipes::Get("nope"), nullptr);
  auto alarm = Ombrel::SoundRecipes::Get("alarm");
  // The high and low points are half a second apart, and the next line finds them again one second
  // later.
  EXPECT_GT(PitchAt(*alarm, 0.23f), 1.6f * PitchAt(*alarm, 0.73f));
  EXPECT_GT(PitchAt(*alarm, 1.23f), 1.6f * PitchAt(*alarm, 1.73f));
  // The loops join: the step from the last sample to the first is no larger
  // than the steps inside the clip.
  for (const char* loop : {"alarm", "battle_music"}) {
    const auto& s = Ombrel::SoundRecipes::Get(loop)->Samples();
    int largest = 0;
    // Subtracting two int16_t values is done in int, so even a step across the full range does not
    // overflow.
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.back() - s.front()), largest) << loop;
  }
}

}  // namespace
