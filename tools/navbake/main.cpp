// navbake <data folder>
// Plays the start of every level of type "main" found in the data folder
// (Levels/main/level_1.txt on, without gaps) as the game does, headless, and
// writes the navigation data its level builds beside its file
// (Levels/main/level_N.nav), so the game installs it instead of building it.
// Data already there is removed first. Exits 1 when a level builds no mesh.
#include <cstdio>
#include <filesystem>
#include <string>

#include "boot/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavWorld.h"
#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace {

// The level's navigation data, or empty when none was built within a second.
std::vector<unsigned char> Bake(const fs::path& data, int level) {
  Ombrel::BootOptions options;
  options.dataFolder = data;
  options.freshStore = true;
  options.level = Ombrel::LevelChoice::Shipped(level);
  Ombrel::GameBoot boot(options);
  engine::Runtime& rt = boot.Start();
  engine::NavWorld& nav = rt.GetSystem<engine::NavWorld>();
  for (int frame = 0; frame < 60 && nav.Baked().empty(); ++frame) rt.Step(1.0f / 60);
  return nav.Baked();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: navbake <data folder>\n");
    return 2;
  }
  const fs::path data = argv[1];
  engine::Log::SetStderr(false);
  int result = 0, baked = 0;
  for (int level = 1; fs::exists(data / "Levels/main" / ("level_" + std::to_string(level) + ".txt")); ++level) {
    const fs::path out = data / "Levels/main" / ("level_" + std::to_string(level) + ".nav");
    std::error_code ignored;
    fs::remove(out, ignored);
    const std::vector<unsigned char> bytes = Bake(data, level);
    if (bytes.empty() || !engine::Storage::WriteAllBytes(out, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "navbake: level %d: no navigation data\n", level);
      result = 1;
      continue;
    }
    ++baked;
  }
  std::printf("navbake: %d levels\n", baked);
  return result;
}
