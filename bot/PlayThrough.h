#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/LevelChoice.h"
#include "bot/Autoplayer.h"
#include "bot/Finger.h"
#include "bot/FingerFrame.h"
#include "bot/LevelReport.h"
#include "bot/PlayTally.h"

namespace Ombrel::Bot {

class FightTactics;
class GameSession;
class Objectives;
class PlayField;
class StealthPlanner;

// One play of a level by the automated player (see Autoplayer): its
// sessions (a stealth play whose forecast is recorded again starts a new
// session that replays the play so far frame by frame), the frames each
// session runs through its tactics, the report, and the recording of the
// last session.
class PlayThrough {
 public:
  PlayThrough(LevelChoice level, Route route, const Autoplayer::Options& options);
  PlayThrough(int64_t level, Route route, const Autoplayer::Options& options)
      : PlayThrough(LevelChoice::Shipped(level), route, options) {}
  ~PlayThrough();
  PlayThrough(const PlayThrough&) = delete;
  PlayThrough& operator=(const PlayThrough&) = delete;

  // Plays to the end: won, lost, out of time, or stuck.
  LevelReport Go();
  // Or a step at a time, for plays side by side on one thread: one frame of
  // the play (or the boot of its next session, with the play so far
  // replayed into it), with its session's Runtime (and so its input and
  // random generator) current; false once the play has ended, its report
  // made.
  bool Advance();
  const LevelReport& Report() const { return report_; }

 private:
  enum class Stop { Won, Lost, TimeUp, Stuck, Reforecast };

  bool AdvanceHere();
  void Trace(const std::string& line) const;
  // A new session on the level, with the play so far replayed into it.
  void BeginSession();
  // One frame of the session: none while it goes on, else why it stopped.
  std::optional<Stop> NextFrame(int limitFrames, bool mayReforecast);
  void EndSession();
  void Feed(const FingerFrame& f);
  // One frame, then what happened in it: shots, deaths, the alarm.
  void StepAndWatch();
  void OnStealthKill(size_t watcher);
  void Finish(Stop stop);
  void WriteRecording();

  LevelChoice level_;
  int64_t played_;  // the level's number in the report
  Route route_;
  Autoplayer::Options options_;
  LevelReport report_;
  std::vector<FingerFrame> fingerLog_;
  std::unique_ptr<StealthPlanner> stealth_;  // on the stealth route
  int limitFrames_;
  int forecastFrames_;
  int forecasts_ = 0;
  bool done_ = false;

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<PlayField> field_;
  std::unique_ptr<Objectives> objectives_;
  std::unique_ptr<FightTactics> fight_;
  PlayTally tally_;
  Finger finger_;
};

}  // namespace Ombrel::Bot
