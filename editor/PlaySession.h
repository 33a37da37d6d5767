#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {
class Runtime;
}
namespace Ombrel {
class GameBoot;
}

namespace Ombrel::Editor {

// Plays the level being edited in the running game, beside the editor: the
// game booted into the editor's Runtime (GameBoot) on the editor's level,
// the only level of a data folder of the boot's own, with a store of its
// own, so the player's progress is never touched. The first play loads the
// game's start-up scene (its controllers) and its game scene; later plays
// put the edited level in place and load the game scene again. Ends when
// asked (the editor's Escape), or by itself once the level is won, lost or
// cannot be built.
class PlaySession {
 public:
  enum class State { Idle, Playing, Won, Lost, Failed };
  // Seconds the player's death shows before the play counts as lost.
  static constexpr double kDeathSeconds = 1.5;

  explicit PlaySession(engine::Runtime& rt);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Starts the game on these level bytes, its title calling the level
  // `shownAs` (GameController::ShownAs; empty: "Level 1"); false (with the
  // reason) when the level's folder cannot be made or written. From the
  // first play on, the process's data and persistent folders are the
  // boot's, and back as they were when this goes.
  bool Start(const std::vector<uint8_t>& level, const std::string& shownAs, std::string& error);
  // Call once a frame while playing: Won once the level was completed (its
  // door walked through), Lost once the player has been dead for
  // kDeathSeconds, Failed when the game could not be built, else Playing.
  State Poll();
  // Unloads the game scene (the start-up scene stays for the next play).
  void Stop();
  bool IsPlaying() const { return playing_; }
  // True while the game scene is still loaded or about to be unloaded.
  bool GameSceneLoaded() const;

 private:
  engine::Runtime& rt_;
  std::unique_ptr<GameBoot> boot_;
  engine::Connection onComplete_;
  bool playing_ = false;
  bool won_ = false;
  double deadSince_ = -1;
};

}  // namespace Ombrel::Editor
