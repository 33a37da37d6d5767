#include "editor/EditorApp.h"

#include <cstdio>
#include <memory>

#include "editor/EditorView.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "game/GameScenes.h"
#include "templates/GameTemplates.h"

namespace Ombrel::Editor {

void EditorApp::RegisterScene(engine::Runtime& rt, const std::filesystem::path& file) {
  rt.RegisterScene(SceneName, [file](engine::Scene&) {
    engine::Object* root = engine::Runtime::Current().CreateObject("Editor");
    root->AddComponent<EditorView>()->Open(file);
  });
}

int EditorApp::Run(const engine::AppOptions& options, const std::filesystem::path& file) {
  const bool wasMissing = !std::filesystem::exists(file);
  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  app.SetCloseRequestHook([](engine::Runtime&) {
    EditorView* view = EditorView::Instance();
    return !view || view->RequestClose();
  });
  bool written = true;
  app.SetEndHook([&](engine::Runtime&) {
    EditorView* view = EditorView::Instance();
    // A script's new level: the starter level, or what was made of it.
    if (options.headless && wasMissing && view) written = view->Save();
  });
  const int code = app.Run([&](engine::Runtime& rt) {
    RegisterGameTemplates();
    GameScenes::Register(rt);
    RegisterScene(rt, file);
    rt.LoadSceneNow(SceneName);
  });
  if (!written) {
    std::fprintf(stderr, "%s: the new level could not be written\n", file.string().c_str());
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace Ombrel::Editor
