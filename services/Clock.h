#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Vey {

// The services layer's wall clock: UTC in ticks of 100 ns since
// 0001-01-01T00:00:00 (proleptic Gregorian). Reads the system clock unless a
// source is set (tests drive days and long pauses with their own).
class Clock {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
  // 1970-01-01T00:00:00 UTC.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  using Source = std::function<int64_t()>;
  static int64_t UtcNowTicks();
  // An empty source goes back to the system clock.
  static void SetSource(Source source);
  // "YYYY-MM-DDTHH:MM:SS.fffZ" for a tick count.
  static std::string FormatUtc(int64_t ticks);
};

// Makes the clock read a value the holder moves by hand, while it lives.
class ManualClock {
 public:
  explicit ManualClock(int64_t startTicks);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  int64_t Now() const { return now_; }
  void Set(int64_t ticks) { now_ = ticks; }
  void Advance(int64_t ticks) { now_ += ticks; }
  void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * TicksPerSecondD); }

 private:
  static constexpr double TicksPerSecondD = 1e7;
  int64_t now_;
};

}  // namespace Vey
