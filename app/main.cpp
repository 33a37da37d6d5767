#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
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
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  return app.Run([](engine::Runtime& rt) {
    // The start-up scene's controllers come up now; the game scene follows
    // at the start of the first frame.
    rt.LoadSceneNow(Ombrel::GameScenes::Startup);
  });
}
