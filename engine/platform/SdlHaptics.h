#pragma once
#include "engine/platform/Haptics.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace engine {

// Vibration through an SDL haptic device with rumble, else a game
// controller's rumble, else nothing.
class SdlHaptics : public Haptics {
 public:
  ~SdlHaptics() override;
  bool Vibrate() override;
  bool PerformFeedback() override;

 private:
  bool Rumble(float strength, unsigned milliseconds);
  void Find();
  bool searched_ = false;
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
