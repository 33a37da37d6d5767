#pragma once

namespace engine {

// The drawable area in pixels and its density, as the shell last measured it.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void Set(int width, int height, float dpi);
};

}  // namespace engine
