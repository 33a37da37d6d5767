#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/GameBoot.h"
#include "editor/EditorApp.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/InputRecording.h"
#include "game/SessionRecorder.h"
#include "game/SessionReplay.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "game/GameController.h"
#include "game/LevelList.h"
#include "game/SessionState.h"

namespace {
engine::Runtime* pageRuntime = nullptr;
}

// For the page and its tests: where the game stands, as JSON text (the
// level, the player's position, the session's state hash and outcome).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ombrel_page_state() {
  static std::string text;
  nlohmann::json j = nlohmann::json::object();
  if (pageRuntime) {
    const Ombrel::SessionState state = Ombrel::SessionState::Capture(*pageRuntime);
    j["hash"] = state.HashHex();
    j["outcome"] = state.outcome;
    if (const auto* game = Ombrel::GameController::Instance()) {
      j["levelType"] = game->CurrentLevelType();
      j["level"] = game->CurrentLevel();
    }
    j["highestPlayable"] = Ombrel::LevelList::HighestPlayable();
    if (const auto* player = Ombrel::Actors::Player::PlayerActor()) {
      const engine::Vec3 p = player->GameObject().GetTransform().Position();
      j["player"] = {p.x, p.y, p.z};
    }
  }
  text = j.dump();
  return text.c_str();
}
#endif

#ifdef __EMSCRIPTEN__
// In a page "--edit NAME" names the level to edit: "new" (a new level) or a
// level source of the page's files by its name (levels/<type>/NAME.json,
// e.g. "level_31"). What is edited and saved is the copy in the page's
// persistent store (editor/NAME.json), made from the source the first time
// and kept from then on. Empty, with the reason in `error`, for a name that
// is not a level's.
static std::filesystem::path PageLevelFile(const std::string& name, std::string& error) {
  namespace fs = std::filesystem;
  const bool plain = !name.empty() && name.size() <= 64 &&
                     name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                         std::string::npos;
  if (!plain) {
    error = "a level's name is letters, digits, '_' and '-'";
    return {};
  }
  const fs::path folder = fs::path("/persistent") / "editor";
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path copy = folder / (name == "new" ? "new_level.json" : name + ".json");
  if (name == "new" || fs::exists(copy, ec)) return copy;
  for (const auto& type : fs::directory_iterator("/levels", ec)) {
    const fs::path source = type.path() / (name + ".json");
    if (!fs::is_regular_file(source, ec)) continue;
    if (!fs::copy_file(source, copy, ec)) {
      error = "the level could not be copied: " + ec.message();
      return {};
    }
    return copy;
  }
  error = "there is no such level";
  return {};
}
#endif

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  // "--edit FILE" opens the level editor on FILE; the other options are the
  // game's (the editor takes the window's and the data folder's).
  std::vector<char*> args(argv, argv + argc);
  std::string editFile;
  bool sizeGiven = false;
  for (char* a : args)
    if (std::string(a) == "--size") sizeGiven = true;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string a = args[i];
    if (a != "--edit") continue;
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "--edit needs a level source file\n%s", engine::Application::Usage().c_str());
      return 2;
    }
    editFile = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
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
  if (options.help) {
    std::printf("usage: ombrel [options]\n%s"
                "  --edit FILE         open the level editor on the level source FILE (JSON); a missing\n"
                "                      file starts from a new level (headless: written at exit)\n%s",
                engine::Application::Usage().c_str(), Ombrel::DevSwitches::Usage().c_str());
    return 0;
  }
  if (options.version) {
    if (!options.dataDir.empty()) engine::Storage::SetDataFolder(options.dataDir);
    const std::string version = Ombrel::InputRecording::AppVersion(engine::Storage::DataFolder());
    std::printf("ombrel %s\n", version.empty() ? "(unknown version: no data folder)" : version.c_str());
    return 0;
  }
  if (!editFile.empty()) {
#ifdef __EMSCRIPTEN__
    // Under node (no persistent folder) FILE is a real file, as on the desktop.
    if (EM_ASM_INT({ return Module.persistentFolder ? 1 : 0; })) {
      const std::string name = editFile;
      editFile = PageLevelFile(name, error).string();
      if (editFile.empty()) {
        std::fprintf(stderr, "--edit %s: %s\n", name.c_str(), error.c_str());
        // The page says so and offers what to do instead.
        EM_ASM({ if (Module.editRefused) Module.editRefused(UTF8ToString($0), UTF8ToString($1)); }, name.c_str(),
               error.c_str());
        return 2;
      }
    }
#endif
    for (const auto& [key, value] : options.settings) {
      if (!Ombrel::DevSwitches::Apply(key, value, error)) {
        std::fprintf(stderr, "--set %s=%s: %s\n", key.c_str(), value.c_str(), error.c_str());
        return 2;
      }
    }
    if (!sizeGiven) options.width = 1280, options.height = 800;
    return Ombrel::Editor::EditorApp::Run(options, editFile);
  }
  // A replay runs with everything its recording ran with.
  // What the frames use, on the heap: in a page they run after main returned.
  struct Session {
    std::optional<Ombrel::SessionReplay> replay;
    std::optional<Ombrel::SessionRecorder> recorder;
    std::string contentNotice;
    std::optional<Ombrel::SessionState> finalState;
    std::optional<Ombrel::SessionReplay::Verdict> verdict;
    bool recordWritten = true;
  };
  auto session = std::make_unique<Session>();
  auto& replay = session->replay;
  if (!options.replay.empty()) {
    const auto text = engine::Storage::ReadAllText(options.replay);
    if (!text) {
      std::fprintf(stderr, "%s: cannot read the recording\n", options.replay.c_str());
      return 2;
    }
    try {
      replay.emplace(Ombrel::InputRecording::Parse(*text, options.replay));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
    replay->Recording().ApplyTo(options);
  }
  if (!options.record.empty()) {
    const auto folder = std::filesystem::absolute(options.record).parent_path();
    if (!std::filesystem::is_directory(folder)) {
      std::fprintf(stderr, "%s: there is no folder %s for the recording\n", options.record.c_str(),
                   folder.string().c_str());
      return 2;
    }
  }
  // The game's boot: the data folder, the level (--set level=N), the other
  // development switches (see game/DevSwitches.h), the size and the store.
  Ombrel::BootOptions bootOptions;
  if (!Ombrel::BootOptions::FromProgram(options, bootOptions, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // A replay plays on a store of its own, so it neither depends on nor
  // changes the player's progress and settings.
  bootOptions.freshStore = replay && !options.replayOnOwnStore;
  std::unique_ptr<Ombrel::GameBoot> boot;
  try {
    boot = std::make_unique<Ombrel::GameBoot>(std::move(bootOptions));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  // On the heap: in a page the application lives on after main has returned.
  auto application = std::make_unique<engine::Application>(options);
  engine::Application& app = *application;
  app.SetRenderHook([](engine::Runtime& rt, int width, int height) {
    rt.GetSystem<engine::RenderSystem>().Render(width, height);
  });

  // Recording and replay: the input of each frame is taken or given between
  // the window's events and the frame; the final state is printed last.
  auto& recorder = session->recorder;
  if (!options.record.empty()) recorder.emplace(options.record, options);
  if (replay) app.SetDeviceInput(false);
  auto& contentNotice = session->contentNotice;
  auto& finalState = session->finalState;
  auto& verdict = session->verdict;
  auto& recordWritten = session->recordWritten;
  if (recorder || replay) {
    app.SetFrameInputHook([&](engine::Runtime&, int frame) {
      if (replay) replay->FeedFrame(frame);
      if (recorder) recorder->CaptureFrame(frame);
    });
    app.SetEndHook([&](engine::Runtime& rt) {
      if (replay) {
        verdict = replay->Finish(rt, contentNotice);
        finalState = verdict->state;
      } else {
        Ombrel::SessionState state;
        recordWritten = recorder->Finish(rt, state);
        finalState = state;
      }
    });
  }

  const int code = app.Run([&](engine::Runtime& rt) {
#ifdef __EMSCRIPTEN__
    pageRuntime = &rt;
#endif
    if (replay) {
      contentNotice = replay->ContentNotice(engine::Storage::DataFolder());
      if (!contentNotice.empty()) engine::Log::Warning("Replaying " + options.replay + ": " + contentNotice);
    }
    boot->Boot(rt);
  });
  if (app.ContinuesInBrowser()) {
    // The page runs the frames from now on, with these.
    application.release();
    session.release();
    boot.release();
    return code;
  }
  // The game goes before its boot, which then removes the replay's store.
  application.reset();
  boot.reset();
  if (!finalState) return code;
  int result = code;
  if (verdict) {
    if (verdict->same) {
      engine::Log::Info(verdict->report);
    } else {
      engine::Log::Error(verdict->report);
      if (result == 0) result = verdict->finished ? 3 : 4;
    }
  } else if (!recordWritten && result == 0) {
    result = 1;
  }
  engine::Log::Info("state hash " + finalState->HashHex());
  return result;
}
