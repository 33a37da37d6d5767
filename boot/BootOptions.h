#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "boot/LevelChoice.h"

namespace engine {
struct AppOptions;
}

namespace Ombrel {

// What a game is booted with (GameBoot). Every field has the value a
// headless automated run wants; the program fills them from its command
// line (FromProgram).
struct BootOptions {
  // The read-only data folder (levels, configuration, texts); empty: the
  // process's (engine::Storage::DataFolder).
  std::filesystem::path dataFolder;
  // Where progress and the save file go; empty: the player's
  // (engine::Storage::PersistentFolder). With `freshStore` a new, empty
  // folder of the boot's own instead, removed when the boot goes: the run
  // neither reads nor changes anybody's progress.
  std::filesystem::path persistentFolder;
  bool freshStore = false;
  LevelChoice level;
  // Development switches, "--set KEY=VALUE" (game/DevSwitches.h), "level"
  // excepted: that is `level`.
  std::map<std::string, std::string> switches;
  // The screen in pixels. In a window: its first size.
  int width = 540, height = 960;
  // No window and no sound device: the null video and audio back ends, a
  // fixed frame of `frameSeconds`. A boot the caller steps itself (a tool,
  // a test, a benchmark) is always headless.
  bool headless = true;
  // In a window: sound on the device (false: the null audio back end).
  bool sound = true;
  // The random generator's seed; none: 1, or in the program's plain runs
  // one drawn from the system's entropy.
  std::optional<uint64_t> seed;
  // Seconds per frame of a headless run or a fixed-step window, above 0.
  float frameSeconds = 1.0f / 60.0f;

  // The options of the program's command line: the data folder, the size,
  // headless, the seed, the frame length and the switches, "--set level=N"
  // as `level`. False, with `error` naming the switch and why, when "level"
  // is not a whole number from 1 to DevSwitches::MaxLevel.
  static bool FromProgram(const engine::AppOptions& app, BootOptions& out, std::string& error);
};

}  // namespace Ombrel
