#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "boot/LevelChoice.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "game/SessionRecorder.h"

namespace engine {
class Runtime;
}
namespace Ombrel {
class GameBoot;
class GameController;
namespace Flows {
class MainFlow;
}
namespace Items {
class Actor;
}
}  // namespace Ombrel

namespace Ombrel::Bot {

// The whole game (start-up scene, services, game scene) booted in a Runtime
// of its own (GameBoot), on one level of type "main" (a shipped one, or one
// held by the caller: LevelChoice), stepped at a fixed
// 1/60 s: the same run every time for the same pointer input. The data
// folder is the process's (engine::Storage); progress and the save file go
// to a fresh folder of the session's own, removed with it. The pointer
// (engine::Input) is fed by the caller between steps. Sessions side by side
// are fed and stepped each in its turn with its Runtime current, which
// holds its input and random generator (PlayThrough::Advance does so).
//
// It boots and steps exactly as the program does on "--set level=N" with
// the default seed and screen on a fresh store, so with `record` set its
// input from its first frame on is written as a recording (InputRecording)
// that the program's "--replay" plays to the same end.
class GameSession {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // Boots and runs frames until the level's stage is ready; throws
  // std::runtime_error when it is not within a few seconds.
  // `record`: the file the session's input is written to by
  // FinishRecording; none when empty.
  explicit GameSession(const LevelChoice& level, const std::filesystem::path& record = {});
  explicit GameSession(int64_t level, const std::filesystem::path& record = {})
      : GameSession(LevelChoice::Shipped(level), record) {}
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The level played: a shipped level's number, else 1 (see LevelChoice).
  int64_t Level() const { return level_; }
  engine::Runtime& Rt();
  GameBoot& Boot() { return *boot_; }
  // One frame with the pointer events fed since the last one.
  void Step();
  // Frames stepped since the level was ready; 0 on the frame it became so.
  int Frame() const { return frame_; }
  float Seconds() const { return static_cast<float>(frame_) * kFrameSeconds; }
  // Frames run from the first boot frame on: the recording's frame count.
  int FramesRun() const;

  // Ends the session as the program ends one (the application paused) and
  // writes its recording with the final state into `state`. False when the
  // session records nothing or the file could not be written (logged).
  // Nothing may step the session afterwards.
  bool FinishRecording(SessionState& state);

  // The level's controller, flow and player while the level runs; null
  // once it is left (completed: the next level is being built).
  GameController* Game() const;
  Flows::MainFlow* Flow() const;
  Items::Actor* Player() const;
  // The level was completed (through its door).
  bool Won() const { return won_; }
  // The player is dead.
  bool Lost() const;

 private:
  int64_t level_ = 0;
  std::unique_ptr<GameBoot> boot_;
  engine::Ref<GameController> game_;
  int frame_ = 0;
  std::optional<SessionRecorder> recorder_;
  bool finished_ = false;
  bool won_ = false;
  engine::Connection onComplete_;
};

}  // namespace Ombrel::Bot
