/*
 * Plays vibrations through one SDL device, chosen on the first request. Current creates this
 * implementation when the slot is empty, and both public effects go through Rumble, which runs
 * Find once and then uses the haptic device or the controller. The object owns the handle it kept
 * and closes it on destruction.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::shared_ptr<Haptics>& Slot() {
  static std::shared_ptr<Haptics> h;
  return h;
}
}  // namespace

Haptics& Haptics::Current() {
  if (!Slot()) Slot() = std::make_shared<SdlHaptics>();
  return *Slot();
}

// Replacing the slot can destroy the previous object, so a reference from Current should not be
// kept across this call.
void Haptics::SetCurrent(std::shared_ptr<Haptics> haptics) { Slot() = std::move(haptics); }

SdlHaptics::~SdlHaptics() {
  if (haptic_) SDL_HapticClose(haptic_);
  if (controller_) SDL_GameControllerClose(controller_);
}

void SdlHaptics::Find() {
  // Set before the search, so a failed one is not repeated at every vibration.
  searched_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
      SDL_Haptic* h = SDL_HapticOpen(i);
      // Opening is not enough: the device must also support rumble and initialise it. One that
      // fails is closed again, so no handle leaks.
      if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
        haptic_ = h;
      } else if (h) {
        SDL_HapticClose(h);
      }
    }
    for (int i = 0; i < SDL_NumJoysticks() && !haptic_ && !controller_; ++i) {
      if (!SDL_IsGameController(i)) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c && SDL_GameControllerHasRumble(c)) {
        controller_ = c;
      } else if (c) {
        SDL_GameControllerClose(c);
      }
    }
  }
  if (haptic_) {
    Log::Info(std::string("Vibration through ") + (SDL_HapticName(SDL_HapticIndex(haptic_)) ? SDL_HapticName(SDL_HapticIndex(haptic_)) : "a haptic device"));
  } else if (controller_) {
    const char* name = SDL_GameControllerName(controller_);
    Log::Info(std::string("Vibration through ") + (name ? name : "a game controller"));
  } else {
    Log::Info("No vibration device: vibration does nothing on this machine");
  }
}

bool SdlHaptics::Rumble(float strength, unsigned milliseconds) {
  if (!searched_) Find();
  if (haptic_) return SDL_HapticRumblePlay(haptic_, strength, milliseconds) == 0;
  if (controller_) {
    // Scales 0..1 to SDL's 16-bit motor range: 0.5 gives 32767. A strength outside 0..1 would not
    // fit.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    return SDL_GameControllerRumble(controller_, level, level, milliseconds) == 0;
  }
  return false;
}

bool SdlHaptics::Vibrate() { return Rumble(1.0f, 400); }

bool SdlHaptics::PerformFeedback() { return Rumble(0.5f, 20); }

}  // namespace engine
