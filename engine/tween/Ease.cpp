/*
 * Turns a linear time fraction into an eased one with closed-form curves, keeping no state between
 * calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

float EaseValue(Ease ease, float t, float overshoot) {
  // Returning early makes both ends exact, free of sine and cosine rounding.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float halfPi = 1.57079632679f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InBack:
      return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1;
      // u runs from -1 to 0; at t = 0.5 the default overshoot gives about 1.088, already past the
      // end.
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InSine:
      return 1 - std::cos(t * halfPi);
    case Ease::OutSine:
      return std::sin(t * halfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(2 * halfPi * t) - 1);
  }
  return t;
}

}  // namespace engine
