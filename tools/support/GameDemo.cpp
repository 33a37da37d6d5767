#include "support/GameDemo.h"

#include <cstdio>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace demo {

std::optional<engine::AppOptions> ParseOptions(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::Application::ParseArgs(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), engine::Application::Usage().c_str());
    return std::nullopt;
  }
  engine::Storage::SetExecutablePath(argv[0]);
  return options;
}

std::string Setting(const engine::AppOptions& options, const std::string& key, const std::string& fallback) {
  const auto it = options.settings.find(key);
  return it == options.settings.end() ? fallback : it->second;
}

int RunScene(const engine::AppOptions& options, std::function<void(engine::Runtime&)> build) {
  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int w, int h) { rt.GetSystem<engine::RenderSystem>().Render(w, h); });
  return app.Run(build);
}

int RunGame(const engine::AppOptions& options, std::function<void(engine::Runtime&)> stage) {
  return RunScene(options, [stage = std::move(stage)](engine::Runtime& rt) {
    Ombrel::RegisterGameTemplates();
    Ombrel::GameScenes::Register(rt);
    rt.LoadSceneNow(Ombrel::GameScenes::Startup);
    stage(rt);
  });
}

}  // namespace demo
