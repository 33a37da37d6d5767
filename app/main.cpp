#include <cstdio>
#include <string>

#include "content/sounds/SoundRecipes.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/GameScenes.h"
#include "templates/GameTemplates.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::Application::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage().c_str());
    return 2;
  }
  engine::Storage::SetExecutablePath(argv[0]);
  // Development switches (see game/DevSwitches.h).
  for (const auto& [key, value] : options.settings) {
    if (!Ombrel::DevSwitches::Apply(key, value, error)) {
      std::fprintf(stderr, "--set %s=%s: %s\n", key.c_str(), value.c_str(), error.c_str());
      return 2;
    }
  }
  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  const bool headless = options.headless;
  return app.Run([headless](engine::Runtime& rt) {
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(rt);
    // Sound plays on the real device in a window; headless runs record it.
    if (!headless) {
      std::string audioError;
      if (engine::AudioDevice::Of(rt).OpenMixer(&audioError)) {
        // Made now rather than on their first play, so the first alarm or
        // shot of a level does not stall the frame it happens in.
        for (const std::string& name : Ombrel::SoundRecipes::Names()) Ombrel::SoundRecipes::Get(name)->Samples();
      } else {
        engine::Log::Warning("No sound: " + audioError);
      }
    }
    // The start-up scene's controllers come up now; the game scene follows
    // at the start of the first frame.
    rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  });
}
