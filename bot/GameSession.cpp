/*
 * Boots the game on one level, runs it until the stage is ready, then lets the caller step it
 * frame by frame. The input hook is set before the start, so a recording holds the boot frames
 * too, while Frame() counts only the steps after. Completion arrives through the level's event; a
 * dead or vanished player without it counts as a loss. Finishing the recording ends the session:
 * the hook throws on a later frame.
 */
#include "bot/GameSession.h"

#include <stdexcept>
#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "boot/GameBoot.h"
#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Preferences.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "progression/Level.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

namespace {
// Ten seconds of game time at 60 frames a second.
constexpr int kMaxBootFrames = 600;
}  // namespace

GameSession::GameSession(const LevelChoice& level, const std::filesystem::path& record) {
  // What the program runs a headless "--set level=N" session with.
  BootOptions options;
  options.level = level;
  options.freshStore = true;
  options.frameSeconds = kFrameSeconds;
  boot_ = std::make_unique<GameBoot>(std::move(options));
  level_ = boot_->PlayedLevel();
  if (!record.empty()) {
    recorder_.emplace(record, boot_->AppOptions());
    boot_->SetFrameInputHook([this](int frame) {
      if (finished_) throw std::logic_error("the session was finished");
      recorder_->CaptureFrame(frame);
    });
  } else {
    boot_->SetFrameInputHook([this](int) {
      if (finished_) throw std::logic_error("the session was finished");
    });
  }
  engine::Runtime& rt = boot_->Start();
  {
    // The level's events are its session's.
    const engine::CurrentRuntime current(rt);
    onComplete_ = engine::Connection(Vey::Level::OnComplete, [this](const std::string&, int64_t done, float, float) {
      if (done == level_) won_ = true;
    });
  }
  if (!boot_->StepUntilReady(kMaxBootFrames)) throw std::runtime_error("level " + std::to_string(level_) + " was not built");
  game_ = boot_->Game();
}

GameSession::~GameSession() {
  onComplete_.Reset();
  // Reset by hand because its frame hook uses recorder_, which member order alone would destroy
  // before it.
  boot_.reset();
}

int GameSession::FramesRun() const { return boot_->FramesRun(); }

engine::Runtime& GameSession::Rt() { return boot_->Rt(); }

bool GameSession::FinishRecording(SessionState& state) {
  if (!recorder_ || finished_) return false;
  finished_ = true;
  // Pause and save come first, so the recorder finishes on the state they leave.
  Rt().SendApplicationPause(true);
  engine::Preferences::SaveIfChanged();
  return recorder_->Finish(Rt(), state);
}

void GameSession::Step() {
  boot_->Step();
  ++frame_;
}

GameController* GameSession::Game() const { return game_.Get(); }

Flows::MainFlow* GameSession::Flow() const { return Game() ? boot_->Flow() : nullptr; }

Items::Actor* GameSession::Player() const { return Game() ? Actors::Player::PlayerActor() : nullptr; }

bool GameSession::Lost() const {
  const Items::Actor* player = Player();
  // won_ is tested first: completing the level also takes the player away, which alone would read
  // as lost.
  return !won_ && (!player || player->IsDead());
}

}  // namespace Ombrel::Bot
