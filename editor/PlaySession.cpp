#include "editor/PlaySession.h"

#include <unistd.h>

#include "engine/app/RunFailure.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "framework/AudioManager.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "templates/GameScenes.h"
#include "actors/Global.h"

namespace Ombrel::Editor {
namespace fs = std::filesystem;

namespace {
constexpr const char* kLevelType = "main";
constexpr int64_t kLevel = 1;
}  // namespace

PlaySession::PlaySession(engine::Runtime& rt) : rt_(rt) {
  folder_ = fs::temp_directory_path() / ("ombrel_editor_" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(folder_, ec);
  fs::create_directories(folder_ / "store", ec);
  realData_ = engine::Storage::DataFolder();
  realStore_ = engine::Storage::PersistentFolder();
  MirrorDataFolder(realData_);
  engine::Storage::SetDataFolder(data_);
  engine::Storage::SetPersistentFolder(folder_ / "store");
}

PlaySession::~PlaySession() {
  engine::Storage::SetDataFolder(realData_);
  engine::Storage::SetPersistentFolder(realStore_);
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

// Every entry of the real folder is linked, but the level files of the
// editor's level type, whose folder is real and holds links to every other
// level and the editor's own level file.
void PlaySession::MirrorDataFolder(const fs::path& real) {
  data_ = folder_ / "data";
  std::error_code ec;
  fs::create_directories(data_ / "Levels" / kLevelType, ec);
  const std::string own = "level_" + std::to_string(kLevel) + ".";
  for (const auto& e : fs::directory_iterator(real, ec)) {
    const std::string name = e.path().filename().string();
    if (name == "Levels") continue;
    fs::create_symlink(e.path(), data_ / name, ec);
  }
  for (const auto& e : fs::directory_iterator(real / "Levels", ec)) {
    const std::string name = e.path().filename().string();
    if (name == kLevelType) continue;
    fs::create_symlink(e.path(), data_ / "Levels" / name, ec);
  }
  for (const auto& e : fs::directory_iterator(real / "Levels" / kLevelType, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(own, 0) == 0) continue;  // the editor's level and its navigation data
    fs::create_symlink(e.path(), data_ / "Levels" / kLevelType / name, ec);
  }
  levelFile_ = data_ / "Levels" / kLevelType / (own + "txt");
}

bool PlaySession::Start(const std::vector<uint8_t>& level, std::string& error) {
  if (!engine::Storage::WriteAllBytes(levelFile_, level.data(), level.size(), &error)) return false;
  GameController::SetGameInfo(kLevelType, kLevel);
  engine::Time::SetTimeScale(1);
  if (!startupLoaded_ || !AppController::HasInstance()) {
    // Its services controller opens the store and starts the game.
    rt_.LoadSceneNow(GameScenes::Startup);
    startupLoaded_ = true;
  } else {
    AppController::Instance()->LoadGame();
  }
  playing_ = true;
  return true;
}

PlaySession::State PlaySession::Poll() {
  if (!playing_) return State::Idle;
  if (rt_.GetSystem<engine::RunFailure>().HasFailed()) return State::Failed;
  if (GameController::SelectedLevel() != kLevel) return State::Won;
  return State::Playing;
}

void PlaySession::Stop() {
  if (!playing_) return;
  playing_ = false;
  // The alarm's music stops with the game it belongs to.
  if (Mirel::AudioManager::HasInstance()) Mirel::AudioManager::Instance()->StopMusic();
  if (rt_.IsSceneLoaded(Global::SceneGame)) rt_.UnloadSceneAsync(Global::SceneGame);
  GameController::SetGameInfo(kLevelType, kLevel);
}

bool PlaySession::GameSceneLoaded() const { return rt_.IsSceneLoaded(Global::SceneGame); }

}  // namespace Ombrel::Editor
