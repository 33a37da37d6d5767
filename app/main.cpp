#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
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
  Ombrel::RegisterGameTemplates();
  Ombrel::GameScenes::Register();

  engine::Application app(options);
  // RENDERER: the game's render hook goes here (app.SetRenderHook(...));
  // until then the application draws its splash.
  return app.Run([](engine::Runtime& rt) {
    // The start-up scene's controllers come up now; the game scene follows
    // at the start of the first frame.
    rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  });
}
