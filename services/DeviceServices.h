#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/HapticManager.h"

namespace Vey {

// The device services the services layer offers the game (static calls;
// the haptic object and the store address belong to the current Runtime,
// one per run of the game; main thread only): vibration and haptic taps gated by the
// stored "vibration" setting, the click sound, the rate-us dialog pointing
// at the app's store page, time-boxed remote events whose bounds are
// remote variables, and screen metrics. Times are UTC ticks (Vey::Clock);
// event bounds are whole seconds since 1970-01-01 (UnixDate).
class DeviceServices {
 public:
  using Action = std::function<void()>;
  // A screen diagonal from this on counts as a tablet.
  static constexpr float TabletInches = 7.0f;

  // The store's web address for app-details pages; read from the
  // configuration ("storeAddress") at the first use unless set before.
  static void SetStoreAddress(std::string address);

  // The haptic object: made by CreateHapticManager at the end of the
  // services controller's start-up; until then taps do nothing.
  static void CreateHapticManager(HapticManager::TimeSource unscaledTime = {});
  static HapticManager* Haptic();

  static bool IsVibrationEnabled();
  // One short device vibration, when vibration is on.
  static void Vibrate();
  // A haptic tap of `power` (> 0), when vibration is on and the haptic
  // object exists.
  static void TriggerTaptic(float power);
  // The services controller's click sound, once, through the audio manager.
  static void PlayClickSound();

  // The store's app-details page of `appId`: the store address, the path
  // "/store/apps/details" and the query "id=<appId>" (encoded); empty when no
  // store address is known.
  static std::string StorePageUrl(const std::string& appId);
  static void ShowRateUs(const std::string& urlOrAppId, const std::string& title, const std::string& message,
                         const std::string& rateUs, const std::string& decline, const std::string& remind,
                         Action rateUsCallback, Action declineCallback, Action remindCallback,
                         Action dismissCallback);

  // Registers the remote variables <name>Start and <name>Finish (int64
  // seconds since UnixDate) with the test times as defaults. Scheduling a
  // name twice throws std::invalid_argument.
  static void ScheduleRemoteEvent(const std::string& eventName, int64_t startTest, int64_t finishTest);
  // UTC ticks; 0 (0001-01-01) for an empty name.
  static int64_t GetRemoteEventStartDate(const std::string& eventName);
  static int64_t GetRemoteEventExpiredDate(const std::string& eventName);
  // Start <= now <= end.
  static bool IsRemoteEventActive(const std::string& eventName);
  // Ticks left until the end; 0 once it has passed.
  static int64_t GetRemoteEventDuration(const std::string& eventName);
  // No local notifications are scheduled by this system.
  static void ScheduleNotification(int64_t /*triggerUtcTicks*/, const std::string& /*title*/,
                                   const std::string& /*text*/, int32_t /*id*/,
                                   const std::map<std::string, std::string>& /*userData*/,
                                   const std::string& /*notificationProfile*/, int32_t /*badgeNumber*/) {}

  static float Dpi();
  static float ScreenSizeInInches();
  static bool IsTablet();
  static int32_t GetAndroidAPILevel();
  // The API level in an operating-system description: the three characters
  // after its first "-" as a decimal number (blanks allowed), else 0.
  static int32_t ParseAndroidAPILevel(std::string_view osDescription);

 private:
  static int64_t EventBound(const std::string& eventName, const char* suffix);
};

}  // namespace Vey
