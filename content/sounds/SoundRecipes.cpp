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
void Alarm(Synth& s) {
  s.SetWrap(true);
  const Env held{0, 0, 0};
  s.Vibrato(Wave::Square, 800, 800, 0, 2.0f, 0.35f, 1.0f, 0.35f, held);
  s.Vibrato(Wave::Sine, 400, 400, 0, 2.0f, 0.3f, 1.0f, 0.35f, held);
  s.LowPass(3500);
  s.Normalize(0.8f);
}

// Eight seconds at 120 beats a minute in A minor: kick, snare, hats, a
// driving bass and a tense arpeggio; the tails wrap so it loops cleanly.
void BattleMusic(Synth& s) {
  const float beat = 0.5f, eighth = 0.25f, sixteenth = 0.125f;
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
}

void Footstep(Synth& s) {
  s.Noise(0, 0.1f, 0.8f, {0.002f, 0.025f, 0.02f}, 900, 300);
  s.Tone(Wave::Sine, 110, 60, 0, 0.08f, 0.5f, {0.002f, 0.02f, 0.02f});
  s.Normalize(0.5f);
}

// The other foot: a little brighter and shorter.
void Footstep2(Synth& s) {
  s.Noise(0, 0.09f, 0.8f, {0.002f, 0.02f, 0.02f}, 1300, 400, 120);
  s.Tone(Wave::Sine, 130, 70, 0, 0.07f, 0.45f, {0.002f, 0.018f, 0.02f});
  s.Normalize(0.45f);
}

// A body dropping to the floor: a dull thump with a cloth rustle.
void BodyFall(Synth& s) {
  s.Tone(Wave::Sine, 95, 40, 0, 0.3f, 1.0f, {0.004f, 0.07f, 0.06f});
  s.Noise(0, 0.25f, 0.45f, {0.01f, 0.06f, 0.08f}, 900, 250, 60);
  s.Tone(Wave::Sine, 70, 38, 0.12f, 0.2f, 0.45f, {0.004f, 0.05f, 0.05f});  // the second knock
  s.LowPass(2500);
  s.Normalize(0.7f);
}

void PistolShot(Synth& s) {
  s.Noise(0, 0.015f, 1.0f, {0.0005f, 0.006f, 0.005f}, 14000, 9000, 1500);  // crack
  s.Noise(0, 0.4f, 0.9f, {0.001f, 0.07f, 0.05f}, 5000, 400);               // blast
  s.Tone(Wave::Sine, 160, 45, 0, 0.25f, 0.8f, {0.001f, 0.06f, 0.03f});      // boom
  s.Saturate(2.0f);
  s.Normalize(0.9f);
}

void BulletHitBody(Synth& s) {
  s.Tone(Wave::Sine, 170, 60, 0, 0.16f, 0.9f, {0.001f, 0.045f, 0.03f});
  s.Noise(0, 0.12f, 0.6f, {0.001f, 0.03f, 0.03f}, 700, 250);
  s.Normalize(0.75f);
}

void BulletHitWall(Synth& s) {
  s.Noise(0, 0.03f, 0.9f, {0.0005f, 0.008f, 0.01f}, 12000, 6000, 2000);
  s.Tone(Wave::Sine, 3200, 2100, 0.005f, 0.3f, 0.35f, {0.002f, 0.08f, 0.05f});  // ricochet ping
  s.Tone(Wave::Triangle, 1400, 1100, 0.005f, 0.15f, 0.15f, {0.002f, 0.04f, 0.04f});
  s.Normalize(0.7f);
}

void MeleeSwing(Synth& s) {
  s.Noise(0, 0.3f, 0.5f, {0.14f, 0.06f, 0.08f}, 400, 2600, 200);
  s.Normalize(0.55f);
}

void MeleeHit(Synth& s) {
  s.Tone(Wave::Sine, 140, 50, 0, 0.2f, 1.0f, {0.001f, 0.05f, 0.04f});
  s.Noise(0, 0.08f, 0.8f, {0.0005f, 0.02f, 0.02f}, 3000, 800, 300);
  s.Saturate(2.5f);
  s.Normalize(0.85f);
}

// "Hey!": a buzzy voice gliding up, through two formants of an open vowel.
void GuardShout(Synth& s) {
  s.Vibrato(Wave::Saw, 190, 260, 0, 0.42f, 0.8f, 6, 0.02f, {0.03f, 0, 0.12f});
  s.Noise(0, 0.06f, 0.3f, {0.005f, 0.02f, 0.02f}, 3000, 2000, 1000);  // the breathy "h"
  s.Formants({650, 1100, 2500}, 5);
  s.Normalize(0.8f);
}

// A dog's bark: two short, rough yelps falling in pitch through an open,
// throaty vowel.
void DogBark(Synth& s) {
  for (int i = 0; i < 2; ++i) {
    const float t = static_cast<float>(i) * 0.24f;
    s.Vibrato(Wave::Saw, 520 - 60 * static_cast<float>(i), 300, t, 0.14f, 0.8f, 30, 0.06f, {0.004f, 0.05f, 0.05f});
    s.Noise(t, 0.12f, 0.35f, {0.002f, 0.04f, 0.04f}, 2500, 1200, 500);
  }
  s.Formants({700, 1250, 2600}, 4);
  s.Saturate(1.8f);
  s.Normalize(0.8f);
}

// A dog springing: a scrape of claws, a rush of air and a snarl.
void DogLeap(Synth& s) {
  s.Noise(0, 0.08f, 0.7f, {0.001f, 0.03f, 0.03f}, 6000, 2500, 800);   // claws on the floor
  s.Noise(0.04f, 0.45f, 0.45f, {0.12f, 0.1f, 0.15f}, 500, 2200, 200);  // the rush of air
  s.Vibrato(Wave::Saw, 140, 120, 0.05f, 0.4f, 0.5f, 24, 0.08f, {0.03f, 0.1f, 0.1f});  // snarl
  s.Formants({500, 1000, 2300}, 4);
  s.Normalize(0.75f);
}

void DoorUnlock(Synth& s) {
  s.Noise(0, 0.02f, 0.9f, {0.0005f, 0.005f, 0.01f}, 9000, 5000, 1500);      // latch click
  s.Noise(0.12f, 0.05f, 1.0f, {0.0005f, 0.012f, 0.02f}, 5000, 1500, 400);   // bolt clack
  s.Tone(Wave::Sine, 220, 120, 0.12f, 0.08f, 0.5f, {0.001f, 0.02f, 0.02f});
  s.Tone(Wave::Triangle, Note(7), Note(7), 0.25f, 0.5f, 0.3f, {0.005f, 0.15f, 0.1f});   // E5
  s.Tone(Wave::Triangle, Note(14), Note(14), 0.38f, 0.42f, 0.3f, {0.005f, 0.15f, 0.1f});  // B5
  s.Normalize(0.75f);
}

void ChestReward(Synth& s) {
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
}

void Coin(Synth& s) {
  s.Tone(Wave::Square, Note(14), Note(14), 0, 0.07f, 0.3f, {0.001f, 0, 0.005f});   // B5
  s.Tone(Wave::Square, Note(19), Note(19), 0.07f, 0.25f, 0.3f, {0.001f, 0.08f, 0.05f});  // E6
  s.LowPass(6000);
  s.Normalize(0.6f);
}

void Click(Synth& s) {
  s.Tone(Wave::Sine, 1800, 1200, 0, 0.035f, 0.6f, {0.0005f, 0.008f, 0.01f});
  s.Noise(0, 0.004f, 0.3f, {0.0002f, 0.001f, 0.002f}, 8000, 8000);
  s.Normalize(0.5f);
}

// The steady electric hum of a lit laser beam: a mains-like drone with a
// faint beating overtone and a little buzz, one second that loops cleanly
// (every partial completes whole cycles).
void LaserHum(Synth& s) {
  s.SetWrap(true);
  const Env held{0, 0, 0};
  s.Tone(Wave::Sine, 110, 110, 0, 1.0f, 0.6f, held);
  s.Tone(Wave::Sine, 221, 221, 0, 1.0f, 0.25f, held);  // beats once a second against the 220 of the buzz
  s.Tone(Wave::Saw, 220, 220, 0, 1.0f, 0.08f, held);
  s.Vibrato(Wave::Triangle, 440, 440, 0, 1.0f, 0.05f, 6.0f, 0.004f, held);
  s.LowPass(1800);
  s.Normalize(0.5f);
}

// A recipe: the clip's length in seconds and what it writes into a buffer
// of that length.
struct Recipe {
  float seconds;
  void (*fill)(Synth&);
};
const std::map<std::string, Recipe, std::less<>>& Table() {
  static const std::map<std::string, Recipe, std::less<>> table = {
      {"alarm", {2.0f, &Alarm}},
      {"battle_music", {8.0f, &BattleMusic}},
      {"footstep", {0.12f, &Footstep}},
      {"footstep_2", {0.11f, &Footstep2}},
      {"body_fall", {0.5f, &BodyFall}},
      {"pistol_shot", {0.45f, &PistolShot}},
      {"bullet_hit_body", {0.2f, &BulletHitBody}},
      {"bullet_hit_wall", {0.35f, &BulletHitWall}},
      {"melee_swing", {0.32f, &MeleeSwing}},
      {"melee_hit", {0.25f, &MeleeHit}},
      {"guard_shout", {0.5f, &GuardShout}},
      {"door_unlock", {0.8f, &DoorUnlock}},
      {"chest_reward", {1.2f, &ChestReward}},
      {"coin", {0.32f, &Coin}},
      {"click", {0.04f, &Click}},
      {"laser_hum", {1.0f, &LaserHum}},
      {"dog_bark", {0.55f, &DogBark}},
      {"dog_leap", {0.6f, &DogLeap}},
  };
  return table;
}

std::vector<int16_t> Synthesise(const Recipe& recipe) {
  Synth s(recipe.seconds);
  recipe.fill(s);
  return engine::AudioClip::ToPcm(s.Samples());
}

}  // namespace

const std::vector<std::string>& SoundRecipes::Names() {
  static const std::vector<std::string> names = {"alarm",         "battle_music", "footstep",    "footstep_2", "pistol_shot",
                                                 "bullet_hit_body", "bullet_hit_wall", "melee_swing", "melee_hit",
                                                 "guard_shout",   "door_unlock",  "chest_reward", "coin",
                                                 "click",         "body_fall",    "laser_hum",   "dog_bark",
                                                 "dog_leap"};
  return names;
}

std::shared_ptr<engine::AudioClip> SoundRecipes::Build(std::string_view name) {
  auto it = Table().find(name);
  if (it == Table().end()) return nullptr;
  return std::make_shared<engine::AudioClip>(std::string(name), Synthesise(it->second));
}

std::shared_ptr<engine::AudioClip> SoundRecipes::Get(std::string_view name) {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto recipe = Table().find(name);
  if (recipe == Table().end()) return nullptr;
  const Recipe r = recipe->second;
  auto clip = std::make_shared<engine::AudioClip>(std::string(name), Synth::SampleCount(r.seconds),
                                                  [r] { return Synthesise(r); });
  cache.emplace(std::string(name), clip);
  return clip;
}

}  // namespace Ombrel
