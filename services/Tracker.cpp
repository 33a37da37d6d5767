/*
 * Measures play time, keeps numbered event counters and publishes analytics events through hooks.
 * Start marks the component as running and sets up the session; until IsReady holds, Log queues
 * events, and FlushLogQueue later sends them through Log again. Run-time state is held per
 * Runtime, while times and counters that must outlast a run go to the secure store. Reading the
 * active time also writes it, so the payload builders and the retention check move it forward.
 */
#include "services/Tracker.h"

#include <cstdio>
#include <deque>

#include "engine/core/Culture.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Time.h"
#include "progression/SecurePrefs.h"
#include "services/Clock.h"

namespace Vey {
namespace {
using Mirel::SecurePrefs;

// One per Runtime: a new Runtime is a new run of the program.
struct State {
  std::string applicationVersion;
  bool isInstantiated = false;
  // Start of the current session's timing; empty until first read or Start.
  std::optional<int64_t> instantiateTime;
  // Moment up to which active time has been added to the store. It also tells InitializeSession
  // that its work is done.
  std::optional<int64_t> lastTrackTime;
  double lastUserUpdate = 0;
  bool isFirstSession = false;
  std::deque<Tracker::LogQueue> logQueue;
  std::vector<std::function<bool()>> isReadyValidation;
};

const engine::PerRuntime<State> g_state;

State& S() { return g_state.Get(); }

std::string OrderKey(std::string_view key) { return std::string(Tracker::TrackerPrefix) + std::string(key); }

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  const char sep = engine::Culture::Current().decimalSeparator;
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// Hours in single precision, as the payloads carry them.
double Hours(int64_t ticks) {
  // Both operands become float before dividing, so 54,000,000,000 ticks give 1.5 and long times
  // keep about seven significant digits.
  return static_cast<double>(static_cast<float>(ticks) / static_cast<float>(Clock::TicksPerHour));
}
}  // namespace

void Tracker::SetApplicationVersion(std::string version) { S().applicationVersion = std::move(version); }

const std::string& Tracker::ApplicationVersion() {
  // Gives the returned reference something lasting to point to when there is no state.
  static const std::string kNone;
  const State* s = g_state.Find();
  return s ? s->applicationVersion : kNone;
}

void Tracker::AddReadyValidation(std::function<bool()> predicate) {
  if (predicate) S().isReadyValidation.push_back(std::move(predicate));
}

bool Tracker::IsReady() {
  if (!SecurePrefs::IsInitialized() || !S().isInstantiated) return false;
  // Starts true so that no predicates at all means ready.
  bool ok = true;
  for (const auto& p : S().isReadyValidation) ok = p();
  return ok;
}

bool Tracker::IsFirstSession() { return S().isFirstSession; }

int64_t Tracker::CurrentPlayTimeActive() {
  const int64_t now = Clock::UtcNowTicks();
  if (!S().instantiateTime) S().instantiateTime = now;
  return now - *S().instantiateTime;
}

int64_t Tracker::PlayTimeActive() {
  const int64_t now = Clock::UtcNowTicks();
  // With no earlier reading the difference is 0. Otherwise a stored total of 100 ticks, last read
  // at 1000 and now at 1030, becomes 130.
  const int64_t delta = now - S().lastTrackTime.value_or(now);
  const int64_t total = SecurePrefs::GetLong(PrefsActiveTime) + delta;
  SecurePrefs::SetLong(PrefsActiveTime, total);
  S().lastTrackTime = now;
  return total;
}

int64_t Tracker::PlayTimeTotal() {
  const int64_t elapsed = Clock::UtcNowTicks() - SecurePrefs::GetLong(PrefsFirstSessionTime);
  const int64_t active = PlayTimeActive();
  // Elapsed time can fall below active time when the clock was set back; the active time is then
  // used, read once more.
  return elapsed < active ? PlayTimeActive() : elapsed;
}

void Tracker::InitializeSession() {
  State& s = S();
  // PlayTimeActive and ForceResetInstantiateTime set lastTrackTime too, so this must run before
  // them, or the first session's time and version are not stored in this run.
  if (s.lastTrackTime) return;
  const int64_t now = Clock::UtcNowTicks();
  s.lastTrackTime = now;
  // Has to be read before the key is written just below.
  s.isFirstSession = !SecurePrefs::HasKey(PrefsFirstSessionTime);
  if (s.isFirstSession) {
    SecurePrefs::SetLong(PrefsFirstSessionTime, now);
    SecurePrefs::SetString(PrefsFirstSessionBuildVersion, ApplicationVersion());
  }
}

void Tracker::ForceResetInstantiateTime() {
  const int64_t now = Clock::UtcNowTicks();
  S().instantiateTime = now;
  S().lastTrackTime = now;
}

int64_t Tracker::GetOrder(std::string_view key) { return SecurePrefs::GetLong(OrderKey(key)); }

int64_t Tracker::AddOrder(std::string_view key, int64_t amount) { return SecurePrefs::AddLong(OrderKey(key), amount); }

std::string Tracker::Decimal(double v) { return Fixed(v, 2); }
std::string Tracker::Decimal3(double v) { return Fixed(v, 3); }

TrackerPayload Tracker::PayloadBasic() {
  TrackerPayload p;
  p.Set("playtimeActive", Decimal(Hours(PlayTimeActive())));
  p.Set("playtimeTotal", Decimal(Hours(PlayTimeTotal())));
  p.Set("sendTrackEventOrder", AddOrder("sendTrackEventOrder", 1));
  // Raised last, so listeners find the standard entries already in place.
  onPayloadBasicCreated.Invoke(p);
  return p;
}

TrackerPayload Tracker::PayloadWatchVideo(std::string_view source) {
  TrackerPayload p;
  p.Set("watchVideoSource", source);
  p.Set("watchVideoOrder", AddOrder("watchVideoOrder", 1));
  return p;
}

TrackerPayload Tracker::PayloadRequestInterstitial() {
  return {{"interstitialRequestOrder", AddOrder("interstitialRequestOrder", 1)}};
}

TrackerPayload Tracker::PayloadInterstitial() { return {{"interstitialOrder", AddOrder("interstitialOrder", 1)}}; }

void Tracker::Log(std::string_view name, std::vector<TrackerPayload> payloads) {
  if (!IsReady()) {
    S().logQueue.push_back(LogQueue{std::string(name), std::move(payloads)});
    return;
  }
  StringMap flat;
  for (const TrackerPayload& p : payloads)
    for (const auto& [key, value] : p) flat.Set(key, value.ToText());
  onEventLogged.Invoke(std::string(name), flat);
}

void Tracker::FlushLogQueue() {
  if (!IsReady()) return;
  while (!S().logQueue.empty()) {
    LogQueue record = std::move(S().logQueue.front());
    // Removed before it is logged, so a listener that flushes again does not replay this event.
    S().logQueue.pop_front();
    Instance()->Log(record.name, std::move(record.payloads));
  }
}

void Tracker::UpdateUserProperties() {
  if (!IsReady()) return;
  const double realtime = engine::Time::RealtimeSinceStartup();
  // lastUserUpdate starts at 0, so nothing is published in the first 10 seconds; after a
  // publication at 25 the next comes at 35 or later.
  if (realtime - S().lastUserUpdate < UserPropertiesInterval) return;
  StringMap props;
  props.Set("user.installBuildVersion", SecurePrefs::GetString(PrefsFirstSessionBuildVersion));
  props.Set("user.currentBuildVersion", ApplicationVersion());
  // During the first run the figure grows in whole minutes (90 seconds give 1) and is stored each
  // time; later runs publish the last stored figure.
  if (S().isFirstSession) {
    const int64_t minutes =
        (Clock::UtcNowTicks() - SecurePrefs::GetLong(PrefsFirstSessionTime)) / Clock::TicksPerMinute;
    props.Set("user.playtimeFirstSession", std::to_string(minutes));
    SecurePrefs::SetLong(PrefsFirstSessionPlayTime, minutes);
  } else {
    props.Set("user.playtimeFirstSession", std::to_string(SecurePrefs::GetLong(PrefsFirstSessionPlayTime)));
  }
  onUserPropertiesUpdated.Invoke(props);
  onUserPropertiesReady.Invoke(props);
  S().lastUserUpdate = engine::Time::RealtimeSinceStartup();
}

size_t Tracker::QueuedEventCount() {
  const State* s = g_state.Find();
  return s ? s->logQueue.size() : 0;
}

void Tracker::Start() {
  S().isInstantiated = true;
  // Keeps a start time already set by an earlier CurrentPlayTimeActive call.
  if (!S().instantiateTime) S().instantiateTime = Clock::UtcNowTicks();
  InitializeSession();
}

}  // namespace Vey
