/*
 * Turns a stat into fixed text for display, with "Unknown" for a number that matches no
 * enumerator.
 */
#include "actors/StatValue.h"

namespace Ombrel::Items {

const char* ToString(StatValue stat) {
  switch (stat) {
    case StatValue::Health:
      return "Health";
    case StatValue::Velocity:
      return "Velocity";
    case StatValue::Attack:
      return "Attack";
    case StatValue::AttackRate:
      return "AttackRate";
  }
  return "Unknown";
}

}  // namespace Ombrel::Items
