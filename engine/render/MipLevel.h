#pragma once
#include "engine/core/Math.h"

namespace engine {

// The mipmap level GL samples for a triangle drawn with linear filtering and
// the nearest mipmap (GL_LINEAR_MIPMAP_NEAREST, linear magnification), where
// texture coordinates change linearly across the screen (any parallel
// projection): the scale factor is the longer of the texel steps per pixel
// along x and along y.
class MipLevel {
 public:
  // `screen`: the corners in pixels; `texels`: their texture coordinates in
  // texels of level 0. A level in 0 .. levels - 1, or -1 for a triangle
  // that covers no area on the screen.
  static int ForTriangle(const Vec2 screen[3], const Vec2 texels[3], int levels);
  // The number of levels of a full mipmap chain for a picture of this size.
  static int Count(int width, int height);
};

}  // namespace engine
