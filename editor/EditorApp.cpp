#include "editor/EditorApp.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "editor/EditorView.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "templates/GameScenes.h"
#include "game/InputRecording.h"
#include "game/SessionRecorder.h"
#include "game/SessionReplay.h"
#include "game/SessionState.h"
#include "templates/GameTemplates.h"

namespace Ombrel::Editor {

void EditorApp::RegisterScene(engine::Runtime& rt, const std::filesystem::path& file) {
  rt.RegisterScene(SceneName, [file](engine::Scene&) {
    engine::Object* root = engine::Runtime::Current().CreateObject("Editor");
    root->AddComponent<EditorView>()->Open(file);
  });
}

int EditorApp::Run(const engine::AppOptions& given, const std::filesystem::path& file) {
  engine::AppOptions options = given;
  // An editing session recorded (--record) or played back (--replay) as the
  // game's are: the input of every frame, the state hash at the end (the
  // level's items as the editor's stage holds them). A replay edits the file
  // as the recording did, so it must start from the same file (or from none).
  std::optional<SessionReplay> replay;
  if (!options.replay.empty()) {
    const auto text = engine::Storage::ReadAllText(options.replay);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the recording\n", options.replay.c_str());
      return 2;
    }
    try {
      replay.emplace(InputRecording::Parse(*text, options.replay));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
    replay->Recording().ApplyTo(options);
    std::string error;
    for (const auto& [key, value] : options.settings)
      if (!DevSwitches::Apply(key, value, error)) {
        std::fprintf(stderr, "%s: --set %s=%s: %s\n", options.replay.c_str(), key.c_str(), value.c_str(), error.c_str());
        return 2;
      }
  }
  std::optional<SessionRecorder> recorder;
  if (!options.record.empty()) recorder.emplace(options.record, options);

  const bool wasMissing = !std::filesystem::exists(file);
  engine::Application app(options);
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  app.SetCloseRequestHook([](engine::Runtime& rt) {
    EditorView* view = rt.FindComponent<EditorView>();
    return !view || view->RequestClose();
  });
  if (replay) app.SetDeviceInput(false);
  if (recorder || replay) {
    app.SetFrameInputHook([&](engine::Runtime&, int frame) {
      if (replay) replay->FeedFrame(frame);
      if (recorder) recorder->CaptureFrame(frame);
    });
  }
  bool written = true;
  std::optional<SessionState> finalState;
  std::optional<SessionReplay::Verdict> verdict;
  app.SetEndHook([&](engine::Runtime& rt) {
    EditorView* view = rt.FindComponent<EditorView>();
    // A script's new level: the starter level, or what was made of it.
    if (options.headless && wasMissing && view && !replay) written = view->Save();
    if (replay) {
      verdict = replay->Finish(rt);
      finalState = verdict->state;
    } else if (recorder) {
      SessionState state;
      written = recorder->Finish(rt, state) && written;
      finalState = state;
    }
  });
  int code = app.Run([&](engine::Runtime& rt) {
    RegisterGameTemplates();
    GameScenes::Register(rt);
    RegisterScene(rt, file);
    rt.LoadSceneNow(SceneName);
  });
  if (verdict && !verdict->same) {
    engine::Log::Error(verdict->report);
    if (code == 0) code = verdict->finished ? 3 : 4;
  } else if (verdict) {
    engine::Log::Info(verdict->report);
  }
  if (finalState) engine::Log::Info("state hash " + finalState->HashHex());
  if (!written) {
    std::fprintf(stderr, "%s: the level or the recording could not be written\n", file.string().c_str());
    return code == 0 ? 1 : code;
  }
  return code;
}

}  // namespace Ombrel::Editor
