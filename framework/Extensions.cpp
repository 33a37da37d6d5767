/*
 * Gives the game its layer changes on object trees, number and duration texts, NaN tests and Unix
 * time. The integer and float Format calls meet in Group, which places the separators, while
 * rounding, sign and special values are settled before it. Nothing is cached between calls, so the
 * separator follows the culture that is current at the time.
 */
#include "framework/Extensions.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Culture.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Mirel {
namespace {

char GroupSeparator() { return engine::Culture::Current().decimalSeparator == ',' ? '.' : ','; }

// `digits` (no sign) with separators every three digits from the right.
std::string Group(const std::string& digits, bool negative) {
  const char sep = GroupSeparator();
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come, so "1234567" gets a separator before the 2 and before the
    // 5; i > 0 keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

void SetLayers(engine::Object& o, int layer, const int* exclude) {
  // A null exclude means no layer is spared. The test guards only this object, because the walk
  // must go on below a spared one.
  if (!exclude || o.Layer() != *exclude) o.SetLayer(layer);
  for (engine::Transform* c : o.GetTransform().Children()) SetLayers(c->GameObject(), layer, exclude);
}

}  // namespace

void Extensions::SetLayerRecursively(engine::Object& object, int layer) { SetLayers(object, layer, nullptr); }

void Extensions::SetLayerRecursively(engine::Object& object, int layer, int excludeLayer) {
  SetLayers(object, layer, &excludeLayer);
}

std::string Extensions::Format(int32_t value) { return Format(static_cast<int64_t>(value)); }

std::string Extensions::Format(int64_t value) {
  // The magnitude as unsigned, so the smallest value has one too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return Group(std::to_string(magnitude), value < 0);
}

std::string Extensions::Format(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const double rounded = std::round(static_cast<double>(value));
  // Catches negative zero too: -0.4 rounds to -0, which would otherwise be written with a minus
  // sign.
  if (rounded == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", std::fabs(rounded));
  return Group(buf, rounded < 0);
}

std::string Extensions::ToTimer(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Each unit is the remainder of the next larger one, so 93784 gives d 1, h 2, m 3 and s 4,
  // written "1d 2h 3m".
  const int64_t d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  char buf[96];
  if (seconds >= 86400)
    std::snprintf(buf, sizeof buf, "%lldd %lldh %lldm", static_cast<long long>(d), static_cast<long long>(h),
                  static_cast<long long>(m));
  else
    std::snprintf(buf, sizeof buf, "%lldh %lldm %llds", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
  return buf;
}

bool Extensions::IsNan(const engine::Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

bool Extensions::IsNan(const engine::Quat& q) {
  return std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w);
}

int64_t Extensions::UnixSeconds(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const nanoseconds since = duration_cast<nanoseconds>(time - sys_days{January / 1 / 1970});
  const int64_t ns = since.count();
  int64_t whole = ns / 1'000'000'000, rest = ns % 1'000'000'000;
  if (rest < 0) rest += 1'000'000'000, --whole;  // floor division
  // At exactly half, only an odd second moves up: 2.5 stays 2 and 3.5 becomes 4. For -1.5 the
  // floor step gives -2 and a half, and -2 is even, so it stays.
  if (rest > 500'000'000 || (rest == 500'000'000 && (whole & 1))) ++whole;
  return whole;
}

}  // namespace Mirel
