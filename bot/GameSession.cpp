#include "bot/GameSession.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/app/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "stage/Stage.h"
#include "templates/GameScenes.h"
#include "templates/GameTemplates.h"

namespace Ombrel::Bot {

namespace {
constexpr int kMaxBootFrames = 600;
std::atomic<int> sessionCount{0};
}  // namespace

GameSession::GameSession(int64_t level, const std::filesystem::path& record) : level_(level) {
  folder_ = std::filesystem::temp_directory_path() /
            ("ombrel_bot_" + std::to_string(getpid()) + "_" + std::to_string(sessionCount++));
  std::filesystem::remove_all(folder_);
  engine::Storage::SetPersistentFolder(folder_);
  engine::Preferences::Reload();
  // What the program runs a headless "--set level=N" session with.
  engine::AppOptions options;
  options.headless = true;
  options.fixedFrameStep = kFrameSeconds;
  options.settings["level"] = std::to_string(level);
  engine::Screen::Set(options.width, options.height, 160);
  engine::Random::Seed(options.seed);
  engine::Input::Reset();
  if (!record.empty()) recorder_.emplace(record, options);
  rt_ = std::make_unique<engine::Runtime>();
  RegisterGameTemplates();
  GameScenes::Register(*rt_);
  onComplete_ = engine::Connection(Vey::Level::OnComplete, [this](const std::string&, int64_t done, float, float) {
    if (done == level_) won_ = true;
  });
  DevSwitches::startLevel = level;
  rt_->LoadSceneNow(GameScenes::Startup);
  for (int i = 0; i < kMaxBootFrames; ++i) {
    engine::Input::BeginFrame();
    RunFrame();
    GameController* game = GameController::Instance();
    if (game && game->CurrentLevel() == level && game->stage && game->stage->IsReady() && !game->IsRetrying()) {
      game_ = game;
      engine::Input::BeginFrame();
      return;
    }
  }
  DevSwitches::startLevel = 0;
  throw std::runtime_error("level " + std::to_string(level) + " was not built");
}

GameSession::~GameSession() {
  onComplete_.Reset();
  rt_.reset();
  engine::Input::Reset();
  engine::Storage::SetPersistentFolder({});
  engine::Preferences::Reload();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void GameSession::RunFrame() {
  if (finished_) throw std::logic_error("the session was finished");
  ++framesRun_;
  if (recorder_) recorder_->CaptureFrame(framesRun_);
  rt_->Step(kFrameSeconds);
}

bool GameSession::FinishRecording(SessionState& state) {
  if (!recorder_ || finished_) return false;
  finished_ = true;
  rt_->SendApplicationPause(true);
  engine::Preferences::SaveIfChanged();
  return recorder_->Finish(*rt_, state);
}

void GameSession::Step() {
  RunFrame();
  ++frame_;
  engine::Input::BeginFrame();
}

GameController* GameSession::Game() const { return game_.Get(); }

Flows::MainFlow* GameSession::Flow() const {
  GameController* game = Game();
  return game && game->stage ? dynamic_cast<Flows::MainFlow*>(game->stage->Flow()) : nullptr;
}

Items::Actor* GameSession::Player() const { return Game() ? Actors::Player::PlayerActor() : nullptr; }

bool GameSession::Lost() const {
  const Items::Actor* player = Player();
  return !won_ && (!player || player->IsDead());
}

}  // namespace Ombrel::Bot
