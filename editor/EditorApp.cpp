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
  // What the frames use, on the heap: in a page they run after this returned.
  struct Session {
    engine::AppOptions options;
    std::optional<SessionReplay> replay;
    std::optional<SessionRecorder> recorder;
    bool written = true;
    std::optional<SessionState> finalState;
    std::optional<SessionReplay::Verdict> verdict;
    bool wasMissing = false;
  };
  auto session = std::make_unique<Session>();
  session->options = given;
  engine::AppOptions& options = session->options;
  // An editing session recorded (--record) or played back (--replay) as the
  // game's are: the input of every frame, the state hash at the end (the
  // level's items as the editor's stage holds them). A replay edits the file
  // as the recording did, so it must start from the same file (or from none).
  std::optional<SessionReplay>& replay = session->replay;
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
  std::optional<SessionRecorder>& recorder = session->recorder;
  if (!options.record.empty()) recorder.emplace(options.record, options);

  session->wasMissing = !std::filesystem::exists(file);
  auto application = std::make_unique<engine::Application>(options);
  engine::Application& app = *application;
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });
  app.SetCloseRequestHook([](engine::Runtime& rt) {
    EditorView* view = rt.FindComponent<EditorView>();
    return !view || view->RequestClose();
  });
  if (replay) app.SetDeviceInput(false);
  if (recorder || replay) {
    app.SetFrameInputHook([s = session.get()](engine::Runtime&, int frame) {
      if (s->replay) s->replay->FeedFrame(frame);
      if (s->recorder) s->recorder->CaptureFrame(frame);
    });
  }
  bool& written = session->written;
  std::optional<SessionState>& finalState = session->finalState;
  std::optional<SessionReplay::Verdict>& verdict = session->verdict;
  app.SetEndHook([s = session.get()](engine::Runtime& rt) {
    EditorView* view = rt.FindComponent<EditorView>();
    // A script's new level: the starter level, or what was made of it.
    if (s->options.headless && s->wasMissing && view && !s->replay) s->written = view->Save();
    if (s->replay) {
      s->verdict = s->replay->Finish(rt);
      s->finalState = s->verdict->state;
    } else if (s->recorder) {
      SessionState state;
      s->written = s->recorder->Finish(rt, state) && s->written;
      s->finalState = state;
    }
  });
  int code = app.Run([&](engine::Runtime& rt) {
    RegisterGameTemplates();
    GameScenes::Register(rt);
    RegisterScene(rt, file);
    rt.LoadSceneNow(SceneName);
  });
  if (app.ContinuesInBrowser()) {
    // The page runs the frames from now on, with these.
    application.release();
    session.release();
    return code;
  }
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
