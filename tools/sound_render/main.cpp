// Renders the game's sound recipes to WAV files for listening:
//   sound_render OUT_DIR [NAME...]   (all recipes when no name is given)
// or runs a short headless scene through the audio manager on the null
// device and prints what it played, one line per play:
//   sound_render --demo
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/sounds/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "framework/AudioManager.h"
#include "templates/AudioTemplates.h"

namespace {

// Calm music, the alarm with its shout and the battle music, shots and hits
// in one frame, then effects muted.
int Demo() {
  engine::Runtime rt;
  RegisterAudioTemplates();
  Mirel::AudioManager* audio = Mirel::AudioManager::Instance();
  auto clip = [](const char* n) { return Ombrel::SoundRecipes::Get(n); };
  auto frames = [&rt](int n) {
    for (int i = 0; i < n; ++i) rt.Step(1.0f / 60);
  };
  audio->PlayMusic(clip("footstep"));  // stands in for a calm piece
  frames(30);
  audio->Play(clip("guard_shout"));
  audio->Play(clip("alarm"));
  audio->PlayMusic(clip("battle_music"));
  frames(30);
  audio->Play(clip("pistol_shot"));
  audio->Play(clip("bullet_hit_body"), 0.8f);
  audio->Play(clip("bullet_hit_wall"), 0.6f);
  frames(1);
  audio->MuteSFX();
  audio->Play(clip("coin"));
  audio->UnmuteSFX();
  audio->Play(clip("chest_reward"));
  frames(1);
  std::printf("%s", engine::AudioDevice::Of(rt).PlayLog().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--demo") return Demo();
  if (argc < 2) {
    std::fprintf(stderr, "usage: sound_render OUT_DIR [NAME...] | sound_render --demo\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<std::string> names(argv + 2, argv + argc);
  if (names.empty()) names = Ombrel::SoundRecipes::Names();
  int failures = 0;
  for (const std::string& n : names) {
    auto clip = Ombrel::SoundRecipes::Build(n);
    if (!clip) {
      std::fprintf(stderr, "unknown sound: %s\n", n.c_str());
      ++failures;
      continue;
    }
    const std::string path = dir + "/" + n + ".wav";
    if (!clip->WriteWav(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("%-16s %6.3f s  peak %.2f  rms %.3f  %s\n", n.c_str(), clip->Length(), clip->Peak(), clip->Rms(),
                path.c_str());
  }
  return failures ? 1 : 0;
}
