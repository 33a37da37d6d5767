#pragma once
#include <cstdint>
#include <functional>

namespace Vey {

// Haptic feedback of the services layer: a light tap on the platform's
// haptics (engine::Haptics), at most one per 50 ms of unscaled time. Only
// the sign of the power counts: zero or less does nothing.
class HapticManager {
 public:
  using TimeSource = std::function<double()>;
  static constexpr double MinInterval = 0.05;
  // The platform's kind of feedback: that of a virtual key press.
  static constexpr int32_t VirtualKey = 1;

  // `unscaledTime` reads the clock (seconds); empty: the engine's.
  explicit HapticManager(TimeSource unscaledTime = {});

  // True when the feedback was performed.
  bool Execute(float power);

  int32_t hapticFeedbackKey = VirtualKey;
  double lastTaptic = 0;

 private:
  TimeSource now_;
};

}  // namespace Vey
