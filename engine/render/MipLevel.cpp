#include "engine/render/MipLevel.h"

#include <algorithm>
#include <cmath>

namespace engine {

int MipLevel::ForTriangle(const Vec2 screen[3], const Vec2 texels[3], int levels) {
  const Vec2 e1 = screen[1] - screen[0], e2 = screen[2] - screen[0];
  const float det = e1.x * e2.y - e1.y * e2.x;
  if (!(std::abs(det) > 1e-6f)) return -1;
  const Vec2 f1 = texels[1] - texels[0], f2 = texels[2] - texels[0];
  // The texture coordinates' change per pixel along x and along y:
  // [dt/dx dt/dy] = [f1 f2] * inverse([e1 e2]).
  const Vec2 ddx = (f1 * e2.y - f2 * e1.y) / det;
  const Vec2 ddy = (f2 * e1.x - f1 * e2.x) / det;
  const float rho2 = std::max(glm::dot(ddx, ddx), glm::dot(ddy, ddy));
  // lambda = log2(rho); at or below 1/2 the base level, else the level
  // nearest to lambda (ceil(lambda + 1/2) - 1).
  if (!(rho2 > 2.0f)) return 0;  // rho <= 2^(1/2)
  const float lambda = 0.5f * std::log2(rho2);
  const int level = static_cast<int>(std::ceil(lambda + 0.5f)) - 1;
  return std::clamp(level, 0, std::max(0, levels - 1));
}

int MipLevel::Count(int width, int height) {
  int n = 1;
  for (int s = std::max(width, height); s > 1; s >>= 1) ++n;
  return n;
}

}  // namespace engine
