#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Clips what its object's children draw on a screen-space canvas to its
// object's rectangle (as of the last layout), and lets touches reach them
// only inside it. Masks nest: the visible part is where every mask above a
// graphic overlaps. A turned mask clips to its bounds on the screen. The
// object's own graphics are not clipped. Has no effect on a world-space
// canvas.
class RectMask : public Component {
 public:
  // The screen rectangle (pixels, x, y, width, height from the bottom-left)
  // that the children of `o` may draw in, through every active mask above
  // them, or false when no mask clips them.
  static bool ClipOf(const Object& o, Vec4& rect);
};

}  // namespace engine
