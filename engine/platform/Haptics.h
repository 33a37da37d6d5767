#pragma once
#include <memory>

namespace engine {

// The device's vibration: one short vibration, and a light haptic tap
// (what a virtual key press feels like). Both return whether the device did
// it. The desktop uses the first haptic or rumble-capable controller SDL
// finds (looked for once, at the first use); without one both do nothing,
// and that is logged once.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual bool Vibrate() = 0;
  virtual bool PerformFeedback() = 0;

  static Haptics& Current();
  // Null: back to the desktop's.
  static void SetCurrent(std::shared_ptr<Haptics> haptics);
};

}  // namespace engine
