/*
 * Reads the platform name from SDL and computes a screen diagonal with Pythagoras.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <cmath>

namespace engine {

std::string Device::OperatingSystem() {
  const char* p = SDL_GetPlatform();
  return p ? p : "";
}

float Device::DiagonalInches(int widthPx, int heightPx, float dpi) {
  // Written as a negation so that NaN also returns 0.
  if (!(dpi > 0)) return 0;
  const float w = static_cast<float>(widthPx) / dpi, h = static_cast<float>(heightPx) / dpi;
  return std::sqrt(w * w + h * h);
}

}  // namespace engine
