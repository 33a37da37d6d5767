#include "services/DeviceServices.h"

#include <charconv>
#include <limits>

#include "engine/core/PerRuntime.h"
#include "engine/core/Screen.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/NativeDialogs.h"
#include "framework/AudioManager.h"
#include "framework/UriEscape.h"
#include "progression/SecurePrefs.h"
#include "services/Clock.h"
#include "services/PlatformConfig.h"
#include "services/RemoteVars.h"
#include "services/VeyController.h"

namespace Vey {
namespace {
struct State {
  std::unique_ptr<HapticManager> haptics;
  std::string storeAddress;
  bool storeAddressLoaded = false;
};
const engine::PerRuntime<State> g_state;
}  // namespace

void DeviceServices::CreateHapticManager(HapticManager::TimeSource unscaledTime) {
  State& s = g_state.Get();
  if (!s.haptics) s.haptics = std::make_unique<HapticManager>(std::move(unscaledTime));
}

HapticManager* DeviceServices::Haptic() {
  const State* s = g_state.Find();
  return s ? s->haptics.get() : nullptr;
}

void DeviceServices::SetStoreAddress(std::string address) {
  State& s = g_state.Get();
  s.storeAddress = std::move(address);
  s.storeAddressLoaded = true;
}

bool DeviceServices::IsVibrationEnabled() {
  // Vibration counts as off until the preferences are initialized, so the setting is not read
  // before then.
  return Mirel::SecurePrefs::IsInitialized() && Mirel::SecurePrefs::GetBool(VeyController::PrefsVibration);
}

void DeviceServices::Vibrate() {
  if (IsVibrationEnabled()) engine::Haptics::Current().Vibrate();
}

void DeviceServices::TriggerTaptic(float power) {
  HapticManager* manager = Haptic();
  if (manager && IsVibrationEnabled()) manager->Execute(power);
}

void DeviceServices::PlayClickSound() {
  if (!VeyController::HasInstance()) return;
  const Mirel::AudioManager::Clip& clip = VeyController::Instance()->soundClick;
  if (clip) Mirel::AudioManager::Instance()->Play(clip);
}

std::string DeviceServices::StorePageUrl(const std::string& appId) {
  State& s = g_state.Get();
  if (!s.storeAddressLoaded) {
    s.storeAddressLoaded = true;
    if (s.storeAddress.empty()) s.storeAddress = PlatformConfig::LoadDefault().storeAddress;
  }
  if (s.storeAddress.empty()) return "";
  std::string base = s.storeAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/store/apps/details?id=" + Mirel::UriEscape::Data(appId);
}

void DeviceServices::ShowRateUs(const std::string& urlOrAppId, const std::string& title, const std::string& message,
                                const std::string& rateUs, const std::string& decline, const std::string& remind,
                                Action rateUsCallback, Action declineCallback, Action remindCallback,
                                Action dismissCallback) {
  engine::RateUsDialog d;
  d.title = title;
  d.message = message;
  d.rateUs = rateUs;
  d.decline = decline;
  d.remind = remind;
  // The argument is taken as an app id and escaped into the query; the link is empty when no store
  // address is known.
  d.storeUrl = StorePageUrl(urlOrAppId);
  d.onRateUs = std::move(rateUsCallback);
  d.onDecline = std::move(declineCallback);
  d.onRemind = std::move(remindCallback);
  d.onDismiss = std::move(dismissCallback);
  engine::NativeDialogs::Current().ShowRateUs(d);
}

void DeviceServices::ScheduleRemoteEvent(const std::string& eventName, int64_t startTest, int64_t finishTest) {
  // These suffixes must match the ones the two date getters pass to EventBound.
  RemoteVars::Add<int64_t>(eventName + "Start", startTest);
  RemoteVars::Add<int64_t>(eventName + "Finish", finishTest);
}

int64_t DeviceServices::EventBound(const std::string& eventName, const char* suffix) {
  if (eventName.empty()) return 0;
  const int64_t seconds = RemoteVars::Get<int64_t>(eventName + suffix);
  // Kept inside the calendar (0001-01-01 to 9999-12-31).
  constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
  // Limits are worked out in seconds and applied before the multiplication, which could otherwise
  // overflow. They come to 253402300799 and -62135596800; the lower one maps exactly to tick 0.
  const int64_t maxSeconds = (kMaxTicks - Clock::UnixEpochTicks) / Clock::TicksPerSecond;
  const int64_t minSeconds = -Clock::UnixEpochTicks / Clock::TicksPerSecond;
  const int64_t s = seconds > maxSeconds ? maxSeconds : seconds < minSeconds ? minSeconds : seconds;
  return Clock::UnixEpochTicks + s * Clock::TicksPerSecond;
}

int64_t DeviceServices::GetRemoteEventStartDate(const std::string& eventName) {
  return EventBound(eventName, "Start");
}

int64_t DeviceServices::GetRemoteEventExpiredDate(const std::string& eventName) {
  return EventBound(eventName, "Finish");
}

bool DeviceServices::IsRemoteEventActive(const std::string& eventName) {
  const int64_t now = Clock::UtcNowTicks();
  // Both ends are inclusive. An empty name has both bounds at 0, so any later time is outside.
  return now >= GetRemoteEventStartDate(eventName) && now <= GetRemoteEventExpiredDate(eventName);
}

int64_t DeviceServices::GetRemoteEventDuration(const std::string& eventName) {
  const int64_t left = GetRemoteEventExpiredDate(eventName) - Clock::UtcNowTicks();
  return left > 0 ? left : 0;
}

float DeviceServices::Dpi() { return engine::Screen::Dpi(); }

float DeviceServices::ScreenSizeInInches() {
  return engine::Device::DiagonalInches(engine::Screen::Width(), engine::Screen::Height(), Dpi());
}

bool DeviceServices::IsTablet() { return ScreenSizeInInches() >= TabletInches; }

int32_t DeviceServices::GetAndroidAPILevel() { return ParseAndroidAPILevel(engine::Device::OperatingSystem()); }

int32_t DeviceServices::ParseAndroidAPILevel(std::string_view os) {
  const size_t dash = os.find('-');
  // Three characters must follow the dash: "API-33 " gives "33 ", trimmed to 33, while a text
  // ending in "API-33" gives 0.
  if (dash == std::string_view::npos || os.size() - dash - 1 < 3) return 0;
  std::string_view digits = os.substr(dash + 1, 3);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  // from_chars accepts a minus sign, so without this test "-12" would return a negative level.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return 0;
  int32_t level = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  // The number must fill the whole trimmed text, so "3a4" gives 0 and not 3.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return level;
}

}  // namespace Vey
