/*
 * Runs the edited level in the given Runtime and reports how the play stands. The first Start
 * creates the boot and the completion handler, and later ones reuse both. The handler only records
 * a win, which Poll turns into a state along with failure and death; neither ends the play, so the
 * caller has to call Stop.
 */
#include "editor/PlaySession.h"

#include <exception>

#include "actors/Global.h"
#include "actors/Player.h"
#include "boot/GameBoot.h"
#include "boot/LevelFolder.h"
#include "engine/app/RunFailure.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "game/GameController.h"
#include "actors/Actor.h"
#include "progression/Level.h"

namespace Ombrel::Editor {

PlaySession::PlaySession(engine::Runtime& rt) : rt_(rt) {}

PlaySession::~PlaySession() {
  // The handler captures this, so it is disconnected before the boot is torn down.
  onComplete_.Reset();
  boot_.reset();
}

bool PlaySession::Start(const std::vector<uint8_t>& level, const std::string& shownAs, std::string& error) {
  const engine::CurrentRuntime current(rt_);
  try {
    if (!boot_) {
      BootOptions options;
      options.level = LevelChoice::Compiled(level, "the edited level");
      options.freshStore = true;
      boot_ = std::make_unique<GameBoot>(std::move(options));
      onComplete_ = engine::Connection(Vey::Level::OnComplete, [this](const std::string&, int64_t done, float, float) {
        // The connection outlives a single play, so completions that arrive while nothing is
        // playing, or for another level, are ignored.
        if (playing_ && done == LevelFolder::kLevel) won_ = true;
      });
      GameController::SetShownAs(shownAs);
      boot_->Boot(rt_);
    } else {
      GameController::SetShownAs(shownAs);
      boot_->PlayAgain(level);
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  engine::Time::SetTimeScale(1);
  playing_ = true;
  won_ = false;
  deadSince_ = -1;
  return true;
}

PlaySession::State PlaySession::Poll() {
  if (!playing_) return State::Idle;
  if (rt_.GetSystem<engine::RunFailure>().HasFailed()) return State::Failed;
  // Tested before death, so a player who dies after completing the level has still won.
  if (won_) return State::Won;
  const GameController* game = GameController::Instance();
  const Items::Actor* player = game && game->stage ? Actors::Player::PlayerActor() : nullptr;
  if (player && player->IsDead()) {
    // Unscaled time keeps the delay the same when the game slows or pauses its clock. A death
    // first seen at 10.0 counts as lost from 11.5; -1 means none seen yet.
    const double now = engine::Time::UnscaledTime();
    if (deadSince_ < 0) deadSince_ = now;
    if (now - deadSince_ >= kDeathSeconds) return State::Lost;
  }
  return State::Playing;
}

void PlaySession::Stop() {
  if (!playing_) return;
  playing_ = false;
  // The alarm's music stops with the game it belongs to.
  if (Mirel::AudioManager::HasInstance()) Mirel::AudioManager::Instance()->StopMusic();
  // The unload is asynchronous, so GameSceneLoaded can still be true after Stop returns.
  if (rt_.IsSceneLoaded(Global::SceneGame)) rt_.UnloadSceneAsync(Global::SceneGame);
  GameController::SetGameInfo("main", LevelFolder::kLevel);
}

bool PlaySession::GameSceneLoaded() const { return rt_.IsSceneLoaded(Global::SceneGame); }

}  // namespace Ombrel::Editor
