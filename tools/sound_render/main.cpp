// Renders the game's sound recipes to WAV files for listening:
//   sound_render OUT_DIR [NAME...]   (all recipes when no name is given)
#include <cstdio>
#include <string>
#include <vector>

#include "content/sounds/SoundRecipes.h"
#include "engine/audio/AudioClip.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sound_render OUT_DIR [NAME...]\n");
    return 2;
  }
  const std::string dir = argv[1];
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
