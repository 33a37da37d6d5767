#pragma once
#include <cstdint>

namespace Ombrel::Items {

// The payload of a wall, horizontal or vertical (its `Data`): the wall's
// length in whole units along its own axis. A WallHorizontal runs `size`
// world units along x and takes a negative size as its absolute value; a
// WallVertical runs `size` grid units along z (each one zUnit long in the
// world) and keeps the sign. Either way the length is within the level's
// limits (`Plexa::LevelLimits`), else the payload is refused.
struct WallData {
  int32_t size = 1;
  template <class V>
  void Visit(V& v) {
    v("size", size);
  }
};

}  // namespace Ombrel::Items
