#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/GameScenes.h"
#include "items/Waypoints.h"
#include "services/AdPlacements.h"
#include "services/UI/SettingsPanel.h"
#include "templates/GameTemplates.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::Application::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage().c_str());
    return 2;
  }
  // The program's own file, also when it was started by its bare name from
  // the PATH (an installed game, a desktop entry): its data folder is found
  // from there.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  engine::Storage::SetExecutablePath(ec ? std::filesystem::path(argv[0]) : self);
  // Development switches (see game/DevSwitches.h).
  for (const auto& [key, value] : options.settings) {
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    const bool ok = end != value.c_str() && *end == '\0' && number >= 0;
    if (key == "alarm" && ok) {
      Ombrel::DevSwitches::alarmAfterSeconds = static_cast<float>(number);
    } else if (key == "level" && ok && number >= 1) {
      Ombrel::DevSwitches::startLevel = static_cast<int64_t>(number);
    } else if (key == "language" && !value.empty()) {
      Ombrel::DevSwitches::language = value;
    } else if (key == "texts" && (value == "0" || value == "1")) {
      Ombrel::DevSwitches::showTexts = value == "1";
    } else if (key == "routes" && ok) {
      Ombrel::Items::Waypoints::showRoutes = number != 0;
    } else if (key == "verbose" && ok) {
      Ombrel::DevSwitches::verboseLog = number != 0;
    } else if (key == "banner" && ok) {
      Vey::AdPlacements::simulateBanner = number != 0;
    } else if (key == "settings" && ok) {
      Vey::UI::SettingsPanel::openAtStart = number != 0;
    } else {
      std::fprintf(stderr,
                   "unknown setting or bad value: --set %s=%s (known: alarm=SECONDS, level=N, language=NAME, "
                   "texts=0|1, routes=1, verbose=0|1, banner=0|1, settings=0|1)\n",
                   key.c_str(), value.c_str());
      return 2;
    }
  }
  Ombrel::RegisterGameTemplates();
  Ombrel::GameScenes::Register();

  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  const bool headless = options.headless;
  return app.Run([headless](engine::Runtime& rt) {
    // Sound plays on the real device in a window; headless runs record it.
    if (!headless) {
      std::string audioError;
      if (!engine::AudioDevice::Of(rt).OpenMixer(&audioError))
        engine::Log::Warning("No sound: " + audioError);
    }
    // The start-up scene's controllers come up now; the game scene follows
    // at the start of the first frame.
    rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  });
}
