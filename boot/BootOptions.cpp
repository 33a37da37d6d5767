/*
 * Turns the program's parsed command line into the options a GameBoot takes.
 */
#include "boot/BootOptions.h"

#include "engine/app/Application.h"
#include "game/DevSwitches.h"

namespace Ombrel {

bool BootOptions::FromProgram(const engine::AppOptions& app, BootOptions& out, std::string& error) {
  // Filled aside and moved out last, so a failure leaves `out` untouched.
  BootOptions o;
  o.dataFolder = app.dataDir;
  o.width = app.width;
  o.height = app.height;
  o.headless = app.headless;
  o.frameSeconds = app.fixedFrameStep;
  if (app.seedGiven) o.seed = app.seed;
  o.switches = app.settings;
  if (const auto it = o.switches.find("level"); it != o.switches.end()) {
    int64_t level = 0;
    if (!DevSwitches::ParseLevel(it->second, level, error)) {
      error = "--set level=" + it->second + ": " + error;
      return false;
    }
    o.level = LevelChoice::Shipped(level);
    // Taken out because GameBoot's constructor hands each remaining switch to DevSwitches::Apply.
    o.switches.erase(it);
  }
  out = std::move(o);
  return true;
}

}  // namespace Ombrel
