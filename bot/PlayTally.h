#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Ombrel::Bot {

class GameSession;
class Observer;

// What a session of a play did, read after every frame: the shots the
// player fired, the watchers that died (those that died with health left
// were killed unseen, a stealth kill), whether the alarm went off, and
// (when asked) where the player walked.
class PlayTally {
 public:
  // A new session with `watchers` watchers, all alive, nothing counted;
  // with `keepPath` the player's walk is kept (Path).
  void Begin(size_t watchers, bool keepPath = false);
  // Reads the frame just run. `onStealthKill` hears each watcher killed
  // unseen in it; `trace` the alarm's going off.
  void Watch(const GameSession& session, const Observer& watch, const std::function<void(size_t)>& onStealthKill,
             const std::function<void(const std::string&)>& trace);

  bool IsAlive(size_t watcher) const { return alive_[watcher]; }
  int Shots() const { return shots_; }
  int StealthKills() const { return stealthKills_; }
  bool Alarm() const { return alarm_; }
  // Where the player walked this session (x, z), a point each time he had
  // gone kPathStep units on; empty unless kept.
  const std::vector<engine::Vec2>& Path() const { return path_; }
  static constexpr float kPathStep = 0.25f;

 private:
  int shots_ = 0;
  int stealthKills_ = 0;
  float lastCooldown_ = 0;
  bool alarm_ = false;
  std::vector<bool> alive_;
  bool keepPath_ = false;
  std::vector<engine::Vec2> path_;
};

}  // namespace Ombrel::Bot
