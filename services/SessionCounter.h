#pragma once
#include <cstdint>

namespace Vey {

enum class SessionState : int32_t { Uninitialized = 0, Started = 1, Closed = 2 };

// The play sessions of the installation: counts each new one (with its
// milestones, 1, 10, 25, 50 and 100), reports each new installation day
// once (with its retention milestone), and closes a session whose app was
// away too long. Counts live in the secure store; without an open store
// nothing is started, counted or reported. Times come from Vey::Clock.
class SessionCounter {
 public:
  // A pause longer than this, after at least MinSessionTicks of session
  // time, closes the session; the resume starts a new one.
  static constexpr int64_t LongPauseTicks = 3 * 60 * 10'000'000LL;
  static constexpr int64_t MinSessionTicks = 10'000'000LL;

  SessionState State() const { return state_; }
  // Starts and counts a session unless one is running (`force`: even then).
  void Create(bool force);
  // Counts a session and reports its milestone.
  void Count();
  // Reports the installation day, once per day, with its milestone.
  void TrackRetention();
  // The app paused (not for an ad): remembers when, publishes the user
  // properties.
  void Paused();
  // The app is back; `afterAd`: from a full-screen ad, whose time away
  // never closes the session.
  void Resumed(bool afterAd);

 private:
  SessionState state_ = SessionState::Uninitialized;
  int64_t pausedTime_ = 0;
};

}  // namespace Vey
