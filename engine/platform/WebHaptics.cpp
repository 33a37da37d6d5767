/*
 * Vibrates through the browser's navigator.vibrate and holds the one Haptics object in use,
 * creating a WebHaptics whenever the slot is empty.
 */
#include "engine/platform/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace engine {
namespace {

std::shared_ptr<Haptics>& Slot() {
  static std::shared_ptr<Haptics> h;
  return h;
}

// A missing vibrate function, a refusal and a script exception all come back as 0, so callers see
// a plain false.
bool VibrateFor(int milliseconds) {
  return EM_ASM_INT(
             {
               if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
               try {
                 return navigator.vibrate($0) ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             milliseconds) != 0;
}

}  // namespace

Haptics& Haptics::Current() {
  if (!Slot()) Slot() = std::make_shared<WebHaptics>();
  return *Slot();
}

void Haptics::SetCurrent(std::shared_ptr<Haptics> haptics) { Slot() = std::move(haptics); }

bool WebHaptics::Vibrate() { return VibrateFor(400); }

bool WebHaptics::PerformFeedback() { return VibrateFor(20); }

}  // namespace engine
