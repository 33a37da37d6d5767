#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace Ombrel::Bot {

// One frame's pointer events of the automated player: none, a walk along
// `direction` (world x, z; any length but zero) or the finger lifted. Kept
// to replay a play up to a frame.
struct FingerFrame {
  enum Kind : uint8_t { None, Walk, Lift } kind = None;
  engine::Vec2 direction{0, 0};
};

}  // namespace Ombrel::Bot
