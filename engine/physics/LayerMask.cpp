/*
 * Ors one bit per named layer: layers 0 and 2 give 5.
 */
#include "engine/physics/LayerMask.h"

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) mask |= Of(Layers::NameToLayer(n));
  return mask;
}

}  // namespace engine
