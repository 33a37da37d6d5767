#pragma once
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"

namespace Plexa {

// What a level may hold, so that no level file or source (hostile or just
// wrong) makes loading take minutes or memory run out: the stage and the
// level tool refuse a level past these with an error naming the limit.
// World units; the shipped levels stay far inside them.
class LevelLimits {
 public:
  // Items (records) in one level.
  static constexpr size_t MaxItems = 1000;
  // Each coordinate of an item's position, either sign.
  static constexpr float MaxCoordinate = 2000;
  // Each component of an item's scale, either sign.
  static constexpr float MaxScale = 100;
  // A length or width an item's settings give it (a wall's length, a
  // floor's or a patch's size).
  static constexpr float MaxSize = 500;

  // Throw std::runtime_error naming `what` and the limit when it is passed
  // (or a value is not finite).
  static void CheckItemCount(size_t count);
  static void CheckPlacement(const engine::Vec3& position, const engine::Vec3& scale);
  static void CheckSize(float size, std::string_view what);
};

}  // namespace Plexa
