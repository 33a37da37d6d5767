#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RuntimeEvent.h"
#include "framework/Singleton.h"
#include "services/OrderedMap.h"
#include "services/PayloadValue.h"

namespace Vey {

// Play-time bookkeeping of the installation and the analytics events'
// payloads. Times are ticks of 100 ns read from Vey::Clock; persisted values
// live in the secure store. Nearly all state belongs to the current Runtime
// (one per run of the game) and works before the component exists; Log,
// FlushLogQueue and UpdateUserProperties are called on the instance. The tracker talks to no outside service: events
// and user properties leave only through the hooks below.
//
// Ready when the secure store is open, the component has started and the
// readiness predicate (if any) holds. Events logged before that wait in an
// unbounded in-memory queue, first in first out, until FlushLogQueue.
class Tracker : public Mirel::Singleton<Tracker> {
 public:
  static constexpr std::string_view TypeName = "Vey.Tracker";
  static constexpr std::string_view PrefsFirstSessionTime = "TRB_FirstSessionTime";
  static constexpr std::string_view PrefsFirstSessionBuildVersion = "TRB_FirstSessionBuildVersion";
  static constexpr std::string_view PrefsActiveTime = "TRB_PlayActiveTime";
  static constexpr std::string_view PrefsFirstSessionPlayTime = "TRB_FirstSessionPlayTime";
  static constexpr std::string_view TrackerPrefix = "TR_";
  // Seconds between two publications of the user properties, at least.
  static constexpr double UserPropertiesInterval = 10.0;

  struct LogQueue {
    std::string name;
    std::vector<TrackerPayload> payloads;
  };

  // The hooks an analytics back end listens to, the current Runtime's.
  // onPayloadBasicCreated may add entries to each basic payload before it is
  // returned.
  inline static engine::RuntimeEvent<const std::string&, const StringMap&> onEventLogged;
  inline static engine::RuntimeEvent<const StringMap&> onUserPropertiesUpdated;
  inline static engine::RuntimeEvent<const StringMap&> onUserPropertiesReady;
  inline static engine::RuntimeEvent<TrackerPayload&> onPayloadBasicCreated;

  // The application's version string, written at the first session and
  // published with the user properties; set at start-up ("" until then).
  static void SetApplicationVersion(std::string version);
  static const std::string& ApplicationVersion();

  // Adds a readiness condition; with several, every one is called and the
  // last one's answer counts.
  static void AddReadyValidation(std::function<bool()> predicate);

  static bool IsReady();
  static bool IsFirstSession();
  // Ticks since the current session's timing began (0 on the first read).
  static int64_t CurrentPlayTimeActive();
  // Adds the time since the last read to the stored active time and returns
  // the new total; every read accumulates.
  static int64_t PlayTimeActive();
  // The larger of the time since the first session and the active time.
  static int64_t PlayTimeTotal();

  // Once per run: starts the active-time count and, on the first run of
  // the installation, stores the first session's time and version.
  static void InitializeSession();
  // Restarts the session's timing now; the time since the last accumulation
  // is not counted as active play.
  static void ForceResetInstantiateTime();

  // Order counters "TR_" + key (0 when absent).
  static int64_t GetOrder(std::string_view key);
  static int64_t AddOrder(std::string_view key, int64_t amount);

  // Two or three decimals, rounded, in the current culture ("0,25" with a
  // decimal comma).
  static std::string Decimal(double v);
  static std::string Decimal3(double v);

  // Each builder advances its order counter, whether the event is logged or not.
  static TrackerPayload PayloadBasic();
  static TrackerPayload PayloadWatchVideo(std::string_view source);
  static TrackerPayload PayloadRequestInterstitial();
  static TrackerPayload PayloadInterstitial();

  // Publishes the event as one flat text map (later payloads win on a
  // repeated key), or queues it while not ready.
  void Log(std::string_view name, std::vector<TrackerPayload> payloads);
  void Log(std::string_view name, std::initializer_list<TrackerPayload> payloads) {
    Log(name, std::vector<TrackerPayload>(payloads));
  }
  // Replays the queued events in order, if ready.
  void FlushLogQueue();
  // Publishes the user properties, at most once per UserPropertiesInterval of
  // real time, if ready.
  void UpdateUserProperties();

  static size_t QueuedEventCount();

  void Start() override;
};

}  // namespace Vey
