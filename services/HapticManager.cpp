/*
 * Passes a tap to the platform only when the power is positive and MinInterval has elapsed.
 */
#include "services/HapticManager.h"

#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"

namespace Vey {

HapticManager::HapticManager(TimeSource unscaledTime) : now_(std::move(unscaledTime)) {
  if (!now_) now_ = [] { return engine::Time::UnscaledTime(); };
}

bool HapticManager::Execute(float power) {
  // Written as a negation so that NaN is refused too.
  if (!(power > 0)) return false;
  const double now = now_();
  if (now - lastTaptic < MinInterval) return false;
  lastTaptic = now;
  return engine::Haptics::Current().PerformFeedback();
}

}  // namespace Vey
