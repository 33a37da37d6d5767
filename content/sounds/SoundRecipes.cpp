#include "content/sounds/SoundRecipes.h"

#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace Ombrel {
namespace {

using engine::Synth;
using Wave = Synth::Wave;
using Env = Synth::Envelope;

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A siren gliding between about 520 and 1080 Hz once a second, on one
// unbroken phase so the two-second clip loops without a click.
std::shared_ptr<engine::AudioClip> Alarm() {
  Synth s(2.0f);
  s.SetWrap(true);
  const Env held{0, 0, 0};
  s.Vibrato(Wave::Square, 800, 800, 0, 2.0f, 0.35f, 1.0f, 0.35f, held);
  s.Vibrato(Wave::Sine, 400, 400, 0, 2.0f, 0.3f, 1.0f, 0.35f, held);
  s.LowPass(3500);
  s.Normalize(0.8f);
  return s.Make("alarm");
}

// Eight seconds at 120 beats a minute in A minor: kick, snare, hats, a
// driving bass and a tense arpeggio; the tails wrap so it loops cleanly.
std::shared_ptr<engine::AudioClip> BattleMusic() {
  const float beat = 0.5f, eighth = 0.25f, sixteenth = 0.125f;
  Synth s(8.0f);
  s.SetWrap(true);
  for (int b = 0; b < 16; ++b) {
    const float t = static_cast<float>(b) * beat;
    s.Tone(Wave::Sine, 110, 42, t, 0.3f, 0.9f, {0.002f, 0.09f, 0.02f});  // kick
    if (b % 2 == 1) {                                                     // snare
      s.Noise(t, 0.2f, 0.5f, {0.001f, 0.06f, 0.02f}, 6000, 3000, 900);
      s.Tone(Wave::Triangle, 200, 170, t, 0.12f, 0.35f, {0.001f, 0.04f, 0.02f});
    }
    if (b % 4 == 3) s.Tone(Wave::Sine, 100, 45, t + eighth, 0.25f, 0.6f, {0.002f, 0.07f, 0.02f});
  }
  for (int e = 0; e < 32; ++e)  // hats
    s.Noise(static_cast<float>(e) * eighth, 0.05f, e % 2 ? 0.12f : 0.2f, {0.001f, 0.015f, 0.01f}, 12000, 12000, 7000);
  // Bass, in sixteenths: A A A C | G G G E per bar pair, then F and E.
  const int bassBars[4][4] = {{-24, -24, -21, -24}, {-26, -26, -26, -29}, {-28, -28, -24, -28}, {-29, -29, -26, -25}};
  for (int bar = 0; bar < 4; ++bar)
    for (int q = 0; q < 4; ++q)
      for (int k = 0; k < 4; ++k) {
        const float t = static_cast<float>(bar) * 2 + static_cast<float>(q) * beat + static_cast<float>(k) * sixteenth;
        const float f = Note(bassBars[bar][q] - 12);
        s.Tone(Wave::Saw, f, f, t, 0.11f, k == 0 ? 0.3f : 0.2f, {0.003f, 0.08f, 0.02f});
      }
  // Arpeggio over Am, F, C, E.
  const int chords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-5, -1, 2}};
  for (int bar = 0; bar < 4; ++bar)
    for (int k = 0; k < 16; ++k) {
      const int n = chords[bar][k % 3] + (k / 3 % 2) * 12;
      const float t = static_cast<float>(bar) * 2 + static_cast<float>(k) * sixteenth;
      s.Tone(Wave::Square, Note(n), Note(n), t, 0.1f, 0.07f, {0.002f, 0.05f, 0.02f});
    }
  s.LowPass(7000);
  s.Saturate(1.3f);
  s.Normalize(0.8f);
  return s.Make("battle_music");
}

std::shared_ptr<engine::AudioClip> Footstep() {
  Synth s(0.12f);
  s.Noise(0, 0.1f, 0.8f, {0.002f, 0.025f, 0.02f}, 900, 300);
  s.Tone(Wave::Sine, 110, 60, 0, 0.08f, 0.5f, {0.002f, 0.02f, 0.02f});
  s.Normalize(0.5f);
  return s.Make("footstep");
}

// The other foot: a little brighter and shorter.
std::shared_ptr<engine::AudioClip> Footstep2() {
  Synth s(0.11f);
  s.Noise(0, 0.09f, 0.8f, {0.002f, 0.02f, 0.02f}, 1300, 400, 120);
  s.Tone(Wave::Sine, 130, 70, 0, 0.07f, 0.45f, {0.002f, 0.018f, 0.02f});
  s.Normalize(0.45f);
  return s.Make("footstep_2");
}

// A body dropping to the floor: a dull thump with a cloth rustle.
std::shared_ptr<engine::AudioClip> BodyFall() {
  Synth s(0.5f);
  s.Tone(Wave::Sine, 95, 40, 0, 0.3f, 1.0f, {0.004f, 0.07f, 0.06f});
  s.Noise(0, 0.25f, 0.45f, {0.01f, 0.06f, 0.08f}, 900, 250, 60);
  s.Tone(Wave::Sine, 70, 38, 0.12f, 0.2f, 0.45f, {0.004f, 0.05f, 0.05f});  // the second knock
  s.LowPass(2500);
  s.Normalize(0.7f);
  return s.Make("body_fall");
}

std::shared_ptr<engine::AudioClip> PistolShot() {
  Synth s(0.45f);
  s.Noise(0, 0.015f, 1.0f, {0.0005f, 0.006f, 0.005f}, 14000, 9000, 1500);  // crack
  s.Noise(0, 0.4f, 0.9f, {0.001f, 0.07f, 0.05f}, 5000, 400);               // blast
  s.Tone(Wave::Sine, 160, 45, 0, 0.25f, 0.8f, {0.001f, 0.06f, 0.03f});      // boom
  s.Saturate(2.0f);
  s.Normalize(0.9f);
  return s.Make("pistol_shot");
}

std::shared_ptr<engine::AudioClip> BulletHitBody() {
  Synth s(0.2f);
  s.Tone(Wave::Sine, 170, 60, 0, 0.16f, 0.9f, {0.001f, 0.045f, 0.03f});
  s.Noise(0, 0.12f, 0.6f, {0.001f, 0.03f, 0.03f}, 700, 250);
  s.Normalize(0.75f);
  return s.Make("bullet_hit_body");
}

std::shared_ptr<engine::AudioClip> BulletHitWall() {
  Synth s(0.35f);
  s.Noise(0, 0.03f, 0.9f, {0.0005f, 0.008f, 0.01f}, 12000, 6000, 2000);
  s.Tone(Wave::Sine, 3200, 2100, 0.005f, 0.3f, 0.35f, {0.002f, 0.08f, 0.05f});  // ricochet ping
  s.Tone(Wave::Triangle, 1400, 1100, 0.005f, 0.15f, 0.15f, {0.002f, 0.04f, 0.04f});
  s.Normalize(0.7f);
  return s.Make("bullet_hit_wall");
}

std::shared_ptr<engine::AudioClip> MeleeSwing() {
  Synth s(0.32f);
  s.Noise(0, 0.3f, 0.5f, {0.14f, 0.06f, 0.08f}, 400, 2600, 200);
  s.Normalize(0.55f);
  return s.Make("melee_swing");
}

std::shared_ptr<engine::AudioClip> MeleeHit() {
  Synth s(0.25f);
  s.Tone(Wave::Sine, 140, 50, 0, 0.2f, 1.0f, {0.001f, 0.05f, 0.04f});
  s.Noise(0, 0.08f, 0.8f, {0.0005f, 0.02f, 0.02f}, 3000, 800, 300);
  s.Saturate(2.5f);
  s.Normalize(0.85f);
  return s.Make("melee_hit");
}

// "Hey!": a buzzy voice gliding up, through two formants of an open vowel.
std::shared_ptr<engine::AudioClip> GuardShout() {
  Synth s(0.5f);
  s.Vibrato(Wave::Saw, 190, 260, 0, 0.42f, 0.8f, 6, 0.02f, {0.03f, 0, 0.12f});
  s.Noise(0, 0.06f, 0.3f, {0.005f, 0.02f, 0.02f}, 3000, 2000, 1000);  // the breathy "h"
  s.Formants({650, 1100, 2500}, 5);
  s.Normalize(0.8f);
  return s.Make("guard_shout");
}

// A dog's bark: two short, rough yelps falling in pitch through an open,
// throaty vowel.
std::shared_ptr<engine::AudioClip> DogBark() {
  Synth s(0.55f);
  for (int i = 0; i < 2; ++i) {
    const float t = static_cast<float>(i) * 0.24f;
    s.Vibrato(Wave::Saw, 520 - 60 * static_cast<float>(i), 300, t, 0.14f, 0.8f, 30, 0.06f, {0.004f, 0.05f, 0.05f});
    s.Noise(t, 0.12f, 0.35f, {0.002f, 0.04f, 0.04f}, 2500, 1200, 500);
  }
  s.Formants({700, 1250, 2600}, 4);
  s.Saturate(1.8f);
  s.Normalize(0.8f);
  return s.Make("dog_bark");
}

// A dog springing: a scrape of claws, a rush of air and a snarl.
std::shared_ptr<engine::AudioClip> DogLeap() {
  Synth s(0.6f);
  s.Noise(0, 0.08f, 0.7f, {0.001f, 0.03f, 0.03f}, 6000, 2500, 800);   // claws on the floor
  s.Noise(0.04f, 0.45f, 0.45f, {0.12f, 0.1f, 0.15f}, 500, 2200, 200);  // the rush of air
  s.Vibrato(Wave::Saw, 140, 120, 0.05f, 0.4f, 0.5f, 24, 0.08f, {0.03f, 0.1f, 0.1f});  // snarl
  s.Formants({500, 1000, 2300}, 4);
  s.Normalize(0.75f);
  return s.Make("dog_leap");
}

std::shared_ptr<engine::AudioClip> DoorUnlock() {
  Synth s(0.8f);
  s.Noise(0, 0.02f, 0.9f, {0.0005f, 0.005f, 0.01f}, 9000, 5000, 1500);      // latch click
  s.Noise(0.12f, 0.05f, 1.0f, {0.0005f, 0.012f, 0.02f}, 5000, 1500, 400);   // bolt clack
  s.Tone(Wave::Sine, 220, 120, 0.12f, 0.08f, 0.5f, {0.001f, 0.02f, 0.02f});
  s.Tone(Wave::Triangle, Note(7), Note(7), 0.25f, 0.5f, 0.3f, {0.005f, 0.15f, 0.1f});   // E5
  s.Tone(Wave::Triangle, Note(14), Note(14), 0.38f, 0.42f, 0.3f, {0.005f, 0.15f, 0.1f});  // B5
  s.Normalize(0.75f);
  return s.Make("door_unlock");
}

std::shared_ptr<engine::AudioClip> ChestReward() {
  Synth s(1.2f);
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i) * 0.09f;
    s.Tone(Wave::Triangle, Note(notes[i]), Note(notes[i]), t, 1.1f - t, 0.4f, {0.003f, 0.3f, 0.1f});
    s.Tone(Wave::Sine, Note(notes[i] + 12), Note(notes[i] + 12), t, 0.6f, 0.12f, {0.003f, 0.12f, 0.1f});
  }
  for (int i = 0; i < 6; ++i)  // sparkle
    s.Tone(Wave::Sine, Note(27 + (i % 3) * 4), Note(27 + (i % 3) * 4), 0.35f + 0.08f * static_cast<float>(i), 0.15f,
           0.08f, {0.002f, 0.04f, 0.05f});
  s.Normalize(0.75f);
  return s.Make("chest_reward");
}

std::shared_ptr<engine::AudioClip> Coin() {
  Synth s(0.32f);
  s.Tone(Wave::Square, Note(14), Note(14), 0, 0.07f, 0.3f, {0.001f, 0, 0.005f});   // B5
  s.Tone(Wave::Square, Note(19), Note(19), 0.07f, 0.25f, 0.3f, {0.001f, 0.08f, 0.05f});  // E6
  s.LowPass(6000);
  s.Normalize(0.6f);
  return s.Make("coin");
}

std::shared_ptr<engine::AudioClip> Click() {
  Synth s(0.04f);
  s.Tone(Wave::Sine, 1800, 1200, 0, 0.035f, 0.6f, {0.0005f, 0.008f, 0.01f});
  s.Noise(0, 0.004f, 0.3f, {0.0002f, 0.001f, 0.002f}, 8000, 8000);
  s.Normalize(0.5f);
  return s.Make("click");
}

using Recipe = std::shared_ptr<engine::AudioClip> (*)();
const std::map<std::string, Recipe, std::less<>>& Table() {
  static const std::map<std::string, Recipe, std::less<>> table = {
      {"alarm", &Alarm},           {"battle_music", &BattleMusic},        {"footstep", &Footstep},
      {"footstep_2", &Footstep2},   {"body_fall", &BodyFall},
      {"pistol_shot", &PistolShot}, {"bullet_hit_body", &BulletHitBody},   {"bullet_hit_wall", &BulletHitWall},
      {"melee_swing", &MeleeSwing}, {"melee_hit", &MeleeHit},             {"guard_shout", &GuardShout},
      {"door_unlock", &DoorUnlock}, {"chest_reward", &ChestReward},       {"coin", &Coin},
      {"click", &Click},           {"dog_bark", &DogBark},                {"dog_leap", &DogLeap},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& SoundRecipes::Names() {
  static const std::vector<std::string> names = {"alarm",         "battle_music", "footstep",    "footstep_2", "pistol_shot",
                                                 "bullet_hit_body", "bullet_hit_wall", "melee_swing", "melee_hit",
                                                 "guard_shout",   "door_unlock",  "chest_reward", "coin",
                                                 "click",         "body_fall",    "dog_bark",    "dog_leap"};
  return names;
}

std::shared_ptr<engine::AudioClip> SoundRecipes::Build(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

std::shared_ptr<engine::AudioClip> SoundRecipes::Get(std::string_view name) {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = Build(name);
  if (clip) cache.emplace(std::string(name), clip);
  return clip;
}

}  // namespace Ombrel
