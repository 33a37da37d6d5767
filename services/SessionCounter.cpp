/*
 * Decides when a play session starts or ends and reports session and retention milestones. Create
 * starts a session, counts it and checks the day; Paused notes the time, and Resumed compares it
 * with the clock to close the session or let it run on. The session index and the last reported
 * day are in the secure store, while the state and pause time last only as long as the object.
 */
#include "services/SessionCounter.h"

#include <string>

#include "progression/SecurePrefs.h"
#include "services/AppsFlyerExtension.h"
#include "services/Clock.h"
#include "services/Tracker.h"
#include "services/VeyController.h"

namespace Vey {
using Mirel::SecurePrefs;

void SessionCounter::Create(bool force) {
  // Leaves the state unchanged, so a closed session is tried again at the next resume.
  if (!SecurePrefs::IsInitialized()) return;
  if (!force && state_ == SessionState::Started) return;
  VeyController::VerboseLog("Session started");
  state_ = SessionState::Started;
  Count();
  TrackRetention();
}

void SessionCounter::Count() {
  if (!SecurePrefs::IsInitialized()) return;
  VeyController::VerboseLog("TrackSession");
  // The switch sees the total after adding: going from 9 to 10 reports a milestone, going on to 11
  // reports nothing.
  switch (SecurePrefs::AddInt(VeyController::PrefsUserSessionIndex, 1)) {
    case 1: AppsFlyerExtension::TrackSessions1(); break;
    case 10: AppsFlyerExtension::TrackSessions10(); break;
    case 25: AppsFlyerExtension::TrackSessions25(); break;
    case 50: AppsFlyerExtension::TrackSessions50(); break;
    case 100: AppsFlyerExtension::TrackSessions100(); break;
    default: break;
  }
}

void SessionCounter::TrackRetention() {
  if (!SecurePrefs::IsInitialized()) return;
  VeyController::VerboseLog("TrackRetention");
  const int64_t t = Tracker::PlayTimeTotal();
  const int64_t day = t / Clock::TicksPerDay;
  if (day == SecurePrefs::GetLong(VeyController::PrefsUserLaunchDay)) return;
  struct Milestone {
    int64_t day;
    void (*report)();
  };
  static constexpr Milestone kMilestones[] = {
      {1, AppsFlyerExtension::TrackRetained1Day},   {3, AppsFlyerExtension::TrackRetained3Day},
      {7, AppsFlyerExtension::TrackRetained7Day},   {14, AppsFlyerExtension::TrackRetained14Day},
      {21, AppsFlyerExtension::TrackRetained21Day}, {30, AppsFlyerExtension::TrackRetained30Day}};
  // A milestone needs a check within its own day: 3.5 days reports day 3, but a player absent
  // until day 4 gets no day 3 report.
  for (const Milestone& m : kMilestones)
    if (t >= m.day * Clock::TicksPerDay && t < (m.day + 1) * Clock::TicksPerDay) {
      m.report();
      break;
    }
  AppsFlyerExtension::TrackRetainedDay();
  SecurePrefs::SetLong(VeyController::PrefsUserLaunchDay, day);
}

void SessionCounter::Paused() {
  if (state_ == SessionState::Started) VeyController::VerboseLog("Session paused");
  pausedTime_ = Clock::UtcNowTicks();
  Tracker::Instance()->UpdateUserProperties();
}

void SessionCounter::Resumed(bool afterAd) {
  if (!afterAd) {
    const int64_t active = Tracker::CurrentPlayTimeActive();
    const int64_t away = Clock::UtcNowTicks() - pausedTime_;
    if (active >= MinSessionTicks && away > LongPauseTicks) {
      state_ = SessionState::Closed;
      VeyController::VerboseLog("Session closed: " + std::to_string(active / Clock::TicksPerSecond) + "s");
    }
  }
  if (state_ == SessionState::Started) {
    if (Tracker::CurrentPlayTimeActive() >= MinSessionTicks) VeyController::VerboseLog("Session resumed");
  } else if (state_ == SessionState::Closed) {
    // Must precede Create, whose retention check adds the time since the last reading to the
    // stored active time; without the reset the long pause would count as play.
    Tracker::ForceResetInstantiateTime();
    Create(false);
  }
  TrackRetention();
}

}  // namespace Vey
