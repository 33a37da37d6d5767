// navbake <data folder>
// Plays the start of every level of type "main" found in the data folder
// (Levels/main/level_1.txt on, without gaps) as the game does, headless, and
// writes the navigation data its level builds beside its file
// (Levels/main/level_N.nav), so the game installs it instead of building it.
// Data already there is removed first. Exits 1 when a level builds no mesh.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavWorld.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace fs = std::filesystem;

namespace {

// The level's navigation data, or empty when none was built within a second.
std::vector<unsigned char> Bake(int level) {
  Ombrel::DevSwitches::startLevel = level;
  engine::Runtime rt;
  Ombrel::RegisterGameTemplates();
  Ombrel::GameScenes::Register(rt);
  rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  engine::NavWorld& nav = rt.GetSystem<engine::NavWorld>();
  for (int frame = 0; frame < 60 && nav.Baked().empty(); ++frame) rt.Step(1.0f / 60);
  Ombrel::DevSwitches::startLevel = 0;
  return nav.Baked();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: navbake <data folder>\n");
    return 2;
  }
  const fs::path data = argv[1];
  const fs::path user = fs::temp_directory_path() / ("navbake_" + std::to_string(getpid()));
  engine::Storage::SetDataFolder(data);
  engine::Storage::SetPersistentFolder(user);
  engine::Log::SetStderr(false);
  int result = 0, baked = 0;
  for (int level = 1; fs::exists(data / "Levels/main" / ("level_" + std::to_string(level) + ".txt")); ++level) {
    const fs::path out = data / "Levels/main" / ("level_" + std::to_string(level) + ".nav");
    std::error_code ignored;
    fs::remove(out, ignored);
    const std::vector<unsigned char> bytes = Bake(level);
    if (bytes.empty() || !engine::Storage::WriteAllBytes(out, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "navbake: level %d: no navigation data\n", level);
      result = 1;
      continue;
    }
    ++baked;
  }
  std::error_code ignored;
  fs::remove_all(user, ignored);
  std::printf("navbake: %d levels\n", baked);
  return result;
}
