#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/core/Math.h"

namespace Ombrel::Editor {

class EditorDocument;

// "Can it be won?": the automated player plays the document's level as it
// stands, on both routes, in the background, in a child process of the
// automated player's program (started with fixed arguments, no shell:
// "--level-file" with the document's source written to a folder of the
// run's own, on this program's data folder), so the editor's game is left
// alone and goes on while it plays. Poll it once a frame. In a page, where
// no other program can be started, Start refuses with the reason ("the
// check runs in the desktop editor").
class WinCheck {
 public:
  struct RouteResult {
    std::string route;   // "fight" or "stealth"
    bool won = false;
    float seconds = 0;   // game time to the end
    bool alarm = false;  // raised at some point
    float health = 0;    // the player's at the end
    std::string note;    // why it was lost, or what went differently
    // Where the player walked (x, z; world units, relative to the stage),
    // one point each time he had gone a quarter unit: for the stealth route
    // the planned way through the level.
    std::vector<engine::Vec2> path;
  };
  enum class State { Idle, Running, Done, Failed };

  WinCheck() = default;
  // Stops a run still going (the child is killed and reaped).
  ~WinCheck();
  WinCheck(const WinCheck&) = delete;
  WinCheck& operator=(const WinCheck&) = delete;

  // The automated player's program: "bot" in the tools folder beside the
  // data folder (a build), beside the data folder, or in the installation's
  // bin folder.
  static std::filesystem::path DefaultProgram();

  // Compiles the document (LevelBench) and starts the play. False with the
  // reason in `error` (the level is refused, the program cannot be
  // started, one is running already); nothing runs then.
  bool Start(const EditorDocument& doc, std::string* error = nullptr,
             const std::filesystem::path& program = DefaultProgram(), float timeLimitSeconds = 240);
  // Looks whether the play has ended, without waiting; the new state.
  State Poll();
  // Waits for the end (tests, scripts); the final state.
  State Wait();
  void Cancel();
  State GetState() const { return state_; }
  // Done: one entry per route played, fight first. Failed: none.
  const std::vector<RouteResult>& Results() const { return results_; }
  // Failed: why (the program's last error line, or how it ended).
  const std::string& Error() const { return error_; }
  // Both routes were won.
  bool Winnable() const;

 private:
  void Finish(int status);
  State state_ = State::Idle;
  pid_t child_ = -1;
  std::filesystem::path folder_;  // the run's own: the level's source and the program's output
  std::vector<RouteResult> results_;
  std::string error_;
};

}  // namespace Ombrel::Editor
