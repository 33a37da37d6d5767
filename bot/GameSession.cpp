#include "bot/GameSession.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "game/DevSwitches.h"
#include "game/GameController.h"
#include "game/GameScenes.h"
#include "game/MainFlow.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace Ombrel::Bot {

namespace {
constexpr int kMaxBootFrames = 600;
std::atomic<int> sessionCount{0};
}  // namespace

GameSession::GameSession(int64_t level) : level_(level) {
  folder_ = std::filesystem::temp_directory_path() /
            ("ombrel_bot_" + std::to_string(getpid()) + "_" + std::to_string(sessionCount++));
  std::filesystem::remove_all(folder_);
  engine::Storage::SetPersistentFolder(folder_);
  engine::Preferences::Reload();
  engine::Random::Seed(1);
  engine::Input::Reset();
  rt_ = std::make_unique<engine::Runtime>();
  RegisterGameTemplates();
  GameScenes::Register(*rt_);
  completeHandle_ = Vey::Level::OnComplete.AddListener([this](const std::string&, int64_t done, float, float) {
    if (done == level_) won_ = true;
  });
  DevSwitches::startLevel = level;
  rt_->LoadSceneNow(GameScenes::Startup);
  for (int i = 0; i < kMaxBootFrames; ++i) {
    engine::Input::BeginFrame();
    rt_->Step(kFrameSeconds);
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
  Vey::Level::OnComplete.RemoveListener(completeHandle_);
  rt_.reset();
  Mirel::SecurePrefs::Shutdown();
  engine::Input::Reset();
  engine::Storage::SetPersistentFolder({});
  engine::Preferences::Reload();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void GameSession::Step() {
  rt_->Step(kFrameSeconds);
  ++frame_;
  engine::Input::BeginFrame();
}

GameController* GameSession::Game() const { return game_.Get(); }

Flows::MainFlow* GameSession::Flow() const {
  GameController* game = Game();
  return game && game->stage ? dynamic_cast<Flows::MainFlow*>(game->stage->Flow()) : nullptr;
}

Items::Actor* GameSession::Player() const { return Game() ? Items::Player::PlayerActor() : nullptr; }

bool GameSession::Lost() const {
  const Items::Actor* player = Player();
  return !won_ && (!player || player->IsDead());
}

}  // namespace Ombrel::Bot
