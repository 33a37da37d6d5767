/*
 * Keeps the screen's size, density and insets in process-wide variables, which the setters correct
 * before storing.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
int g_w = 540, g_h = 960;
float g_dpi = 160;
Screen::Insets g_insets;
}  // namespace
int Screen::Width() { return g_w; }
int Screen::Height() { return g_h; }
float Screen::Dpi() { return g_dpi; }
void Screen::Set(int width, int height, float dpi) {
  g_w = width > 0 ? width : 1;
  g_h = height > 0 ? height : 1;
  // A density of 0 or less leaves the last one in place, whereas a bad size becomes 1.
  if (dpi > 0) g_dpi = dpi;
}
Screen::Insets Screen::SafeInsets() { return g_insets; }
void Screen::SetSafeInsets(Insets insets) {
  auto positive = [](int v) { return v > 0 ? v : 0; };
  g_insets = {positive(insets.left), positive(insets.bottom), positive(insets.right), positive(insets.top)};
}
}  // namespace engine
