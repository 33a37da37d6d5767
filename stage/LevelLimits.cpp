/*
 * Checks a level's item count, placements and sizes against fixed limits. Each check returns
 * quietly or throws std::runtime_error with a message naming the limit, and changes nothing, so it
 * can run before an item is touched.
 */
#include "stage/LevelLimits.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Plexa {
namespace {
// NaN and infinities fail, both signs are measured alike, and the limit itself passes.
bool Within(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

std::string Number(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // 1.5 goes from "1.500000" to "1.5"; 100 becomes "100." first, and the point stops its own zeros
  // from being cut.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void LevelLimits::CheckItemCount(size_t count) {
  if (count > MaxItems)
    throw std::runtime_error("the level has more than " + std::to_string(MaxItems) + " items, which is all a level may hold");
}

void LevelLimits::CheckPlacement(const engine::Vec3& position, const engine::Vec3& scale) {
  for (const float c : {position.x, position.y, position.z})
    if (!Within(c, MaxCoordinate))
      throw std::runtime_error("a position coordinate of " + Number(c) + " is outside the " + Number(MaxCoordinate) +
                               " units a level may reach");
  for (const float s : {scale.x, scale.y, scale.z})
    if (!Within(s, MaxScale))
      throw std::runtime_error("a scale of " + Number(s) + " is beyond the " + Number(MaxScale) + " an item may have");
}

void LevelLimits::CheckSize(float size, std::string_view what) {
  if (!Within(size, MaxSize))
    throw std::runtime_error("a " + std::string(what) + " of " + Number(size) + " is beyond the " + Number(MaxSize) +
                             " units an item may measure");
}

}  // namespace Plexa
