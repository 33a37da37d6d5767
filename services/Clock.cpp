/*
 * Supplies the current time as ticks, from a replaceable source or the system clock, and turns
 * ticks into text. Formatting splits a tick count into whole days and a remainder; the days become
 * a date, the remainder the time of day.
 */
#include "services/Clock.h"

#include <chrono>
#include <cstdio>

namespace Vey {
namespace {
Clock::Source& CurrentSource() {
  static Clock::Source source;
  return source;
}

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Counts days from 0000-03-01, so that a leap day ends its year; 146097 days make one 400-year
  // era. Day 0 gives era 4, year 369 of it, day 306 of that year, hence 1970-01-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
}
}  // namespace

int64_t Clock::UtcNowTicks() {
  if (const Source& s = CurrentSource()) return s();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

void Clock::SetSource(Source source) { CurrentSource() = std::move(source); }

std::string Clock::FormatUtc(int64_t ticks) {
  int64_t rel = ticks - UnixEpochTicks;
  int64_t days = rel / TicksPerDay;
  int64_t rest = rel % TicksPerDay;
  // Division truncates toward zero, so a time before 1970 borrows a day: one tick before the epoch
  // becomes day -1, 23:59:59.999.
  if (rest < 0) rest += TicksPerDay, --days;
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  const int64_t secs = rest / TicksPerSecond;
  const int64_t millis = (rest % TicksPerSecond) / 10'000;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y), m, d,
                static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                static_cast<long long>(secs % 60), static_cast<long long>(millis));
  return buf;
}

ManualClock::ManualClock(int64_t startTicks) : now_(startTicks) {
  // The source holds this object's address, so the destructor must remove it.
  Clock::SetSource([this] { return now_; });
}

ManualClock::~ManualClock() { Clock::SetSource({}); }

}  // namespace Vey
