#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bot/FingerFrame.h"
#include "bot/Observer.h"

namespace Ombrel::Bot {

class Finger;
class GameSession;
class LevelMap;
class Paths;

// One session of a play as the automated player's planning sees it: the
// running game, what it shows of the level (Observer), the walk cells
// scanned once (LevelMap, the exit door's blocker left out) and the
// shortest walks over them. Made once the session's level is ready; it must
// go before the session.
class PlayField {
 public:
  // `trace`: where progress lines go; empty when nobody listens.
  PlayField(GameSession& session, std::function<void(const std::string&)> trace);
  ~PlayField();
  PlayField(const PlayField&) = delete;
  PlayField& operator=(const PlayField&) = delete;

  GameSession& Session() const { return session_; }
  const Observer& Watch() const { return *observer_; }
  const LevelMap& Map() const { return *map_; }
  const Paths& Ways() const { return *paths_; }

  // Where the player stands (world x, z); the origin when he is gone.
  engine::Vec2 PlayerAt() const;
  // The walk cell he stands on, else the nearest walkable one; -1 for none.
  int PlayerCell() const;
  // The walkable cells of `zone`, as deep inside as the walk cells go (so
  // the body stays in the trigger while it stands there).
  std::vector<int> ZoneCells(const Observer::Zone& zone) const;

  // This frame's events to stand (the finger lifted when down), or to walk
  // towards `point` (standing when it is where he is).
  static FingerFrame Stand(const Finger& finger);
  FingerFrame WalkTo(engine::Vec2 point, const Finger& finger) const;

  bool Tracing() const { return static_cast<bool>(trace_); }
  void Trace(const std::string& line) const {
    if (trace_) trace_(line);
  }

  // A world position seen from above (x, z).
  static engine::Vec2 Flat(const engine::Vec3& v) { return {v.x, v.z}; }

 private:
  GameSession& session_;
  std::function<void(const std::string&)> trace_;
  std::unique_ptr<Observer> observer_;
  std::unique_ptr<LevelMap> map_;
  std::unique_ptr<Paths> paths_;
};

}  // namespace Ombrel::Bot
