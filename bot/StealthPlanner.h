#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bot/FingerFrame.h"
#include "bot/Forecast.h"
#include "bot/ForecastRecorder.h"
#include "bot/TimePlanner.h"

namespace Ombrel::Bot {

class Danger;
class FightTactics;
class Finger;
class Objectives;
class PlayField;
class PlayTally;

// The stealth route's planning over a whole play: the forecast of what
// every watcher does (recorded again, with the kills so far, when it runs
// short or the level stops doing what it said), the danger it makes, and
// the walk through space and time to each objective that no cone or lit
// beam touches (TimePlanner); when the way is watched for good, a route to
// a cell beside a guard or dog while it stands idle, for a silent kill;
// when nothing is safe yet, a place nearby that stays unseen. Planned again
// after every kill, when the player strays, and when a route has run out.
// Half a minute without any unseen route gives the stealth route up: the
// player then fights (FightTactics).
class StealthPlanner {
 public:
  // Frames the forecast must still cover ahead of the play.
  static constexpr int kForecastAhead = 60 * 20;

  StealthPlanner();
  ~StealthPlanner();
  StealthPlanner(const StealthPlanner&) = delete;
  StealthPlanner& operator=(const StealthPlanner&) = delete;

  // Records the forecast of `frames` frames of `level`, the kills so far
  // carried out.
  void RecordForecast(const LevelChoice& level, int frames);
  const Forecast& CurrentForecast() const { return forecast_; }
  // The play so far has got to `frame`: whether the forecast runs out too
  // soon (and was not cut short by an alarm of its own).
  bool ForecastRunsOut(int frame) const;
  // Whether the watchers are no longer where the forecast has them.
  bool Diverged(const PlayField& field);

  // A new session of the play, its level ready; everything given must live
  // until EndSession.
  void BeginSession(const PlayField& field, const Objectives& objectives, FightTactics& fight,
                    const PlayTally& tally);
  void EndSession();

  // This frame's pointer events, the finger as it is now.
  FingerFrame Next(const Finger& finger);
  // A watcher was killed unseen at `frame`: out of the danger from then.
  void OnKilled(size_t watcher, int frame);
  bool GivenUp() const { return givenUp_; }

 private:
  enum class Aim { None, Objective, Kill };

  engine::Vec2 RouteAt(int frame) const;
  FingerFrame Follow(int frame, const Finger& finger) const;
  void Plan(int chest);
  TimePlanner::Goal KillGoal(size_t watcher, int frame) const;

  // The play's.
  Forecast forecast_;
  bool forecastCut_ = false;  // the forecast stopped at an alarm of its own
  std::vector<ForecastRecorder::Kill> kills_;
  int firstNoPlan_ = -1;      // the frame since which no unseen route was found
  int routeChest_ = -2;
  size_t aimWatcher_ = 0;

  // The session's.
  const PlayField* field_ = nullptr;
  const Objectives* objectives_ = nullptr;
  FightTactics* fight_ = nullptr;
  const PlayTally* tally_ = nullptr;
  std::unique_ptr<Danger> danger_;
  std::unique_ptr<TimePlanner> planner_;
  std::vector<int> goneFrom_;
  std::vector<Forecast::Pose> live_;
  std::optional<TimePlanner::Route> route_;
  Aim aim_ = Aim::None;
  bool needPlan_ = true;
  int noPlanUntil_ = 0;
  bool givenUp_ = false;
};

}  // namespace Ombrel::Bot
