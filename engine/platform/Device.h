#pragma once
#include <string>

namespace engine {

// What the program knows of the device it runs on.
class Device {
 public:
  // The operating system's description as the platform gives it ("Linux",
  // "Windows"...; a phone's port reports its version and API level).
  static std::string OperatingSystem();
  // The screen's diagonal in inches, from its size in pixels and its
  // density (dots per inch); 0 for a density of 0 or less.
  static float DiagonalInches(int widthPx, int heightPx, float dpi);
};

}  // namespace engine
