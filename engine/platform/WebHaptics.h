#pragma once
#include "engine/platform/Haptics.h"

namespace engine {

// Vibration in a page: the browser's vibration call (phones that have it);
// false where the browser has none or refuses it.
class WebHaptics : public Haptics {
 public:
  bool Vibrate() override;
  bool PerformFeedback() override;
};

}  // namespace engine
