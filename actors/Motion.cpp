/*
 * Maps each motion to the name of its animation state.
 */
#include "actors/Motion.h"

namespace Ombrel::Actors {

const char* StateName(Motion motion) {
  switch (motion) {
    case Motion::Idle:
      return "idle";
    case Motion::Walk:
      return "walk";
    case Motion::Run:
      return "run";
    case Motion::Aim:
      return "aim";
    case Motion::Attack:
      return "attack";
  }
  // Reached only by a value outside the enumerators.
  return "idle";
}

}  // namespace Ombrel::Actors
