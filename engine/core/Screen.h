#pragma once

namespace engine {

// The drawable area in pixels and its density, as the shell last measured it.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void Set(int width, int height, float dpi);
  // The strips at the edges that notches and rounded corners cover, in
  // pixels (0 on the desktop; a page measures its own). Negative values
  // count as 0.
  struct Insets {
    int left = 0, bottom = 0, right = 0, top = 0;
  };
  static Insets SafeInsets();
  static void SetSafeInsets(Insets insets);
};

}  // namespace engine
