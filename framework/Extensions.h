#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace Mirel {

// Small helpers shared by the framework and the game.
class Extensions {
 public:
  static engine::Vec2 ToVector2(const engine::Vec3& v) { return {v.x, v.y}; }
  static engine::Vec3 ToVector3(const engine::Vec2& v) { return {v.x, v.y, 0}; }

  // The layer of the object and every descendant; with `excludeLayer`,
  // objects on that layer keep theirs (their descendants are still visited).
  static void SetLayerRecursively(engine::Object& object, int layer);
  static void SetLayerRecursively(engine::Object& object, int layer, int excludeLayer);

  // A whole number with the current culture's thousands separators: "."
  // where the culture writes decimals with a comma, "," otherwise
  // ("1,234,567" or "1.234.567"). Floats are rounded half away from zero;
  // NaN and infinities are written "NaN", "Infinity", "-Infinity".
  static std::string Format(int32_t value);
  static std::string Format(int64_t value);
  static std::string Format(float value);

  // "1h 2m 5s" for 3725; days are shown from one day on, and then the
  // seconds are not: "1d 1h 1m" for 90061. Negative counts show as 0.
  static std::string ToTimer(int64_t seconds);

  static bool IsNan(const engine::Vec3& v);
  static bool IsNan(const engine::Quat& q);

  // Whole seconds from 1970-01-01 00:00:00 UTC, rounded to the nearest
  // (halves to even); negative before 1970.
  static int64_t UnixSeconds(std::chrono::system_clock::time_point time);
};

}  // namespace Mirel
