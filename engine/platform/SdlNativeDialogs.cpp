/*
 * Shows dialogs as SDL message boxes and opens web addresses through SDL. ShowBox blocks until the
 * box closes and returns the index of the pressed label, or -1; the public methods turn that into
 * a callback, which therefore runs before they return. Current creates this implementation when
 * the slot is empty, and SetCurrent with null empties it again.
 */
#include "engine/platform/SdlNativeDialogs.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<NativeDialogs>& Slot() {
  static std::shared_ptr<NativeDialogs> d;
  return d;
}

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

// The pressed button's index, or -1 when closed without one (or not shown).
int ShowBox(const std::string& title, const std::string& message, const std::vector<std::string>& labels) {
  // Returning -1 here sends the caller down the same path as a closed box, so a callback still
  // runs.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    Log::Warning("No dialog can be shown without a display: " + title);
    return -1;
  }
  // The entries borrow the characters of labels, and data borrows this vector, so both must stay
  // alive and unchanged until SDL_ShowMessageBox returns.
  std::vector<SDL_MessageBoxButtonData> buttons;
  // SDL lays the buttons out in reverse order of the array on some systems;
  // ids keep the meaning whatever the order.
  for (size_t i = 0; i < labels.size(); ++i)
    buttons.push_back({0, static_cast<int>(i), labels[i].c_str()});
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = SDL_GL_GetCurrentWindow();
  data.title = title.c_str();
  data.message = message.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();
  // SDL also reports -1 when the box is closed without a button.
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    Log::Warning(std::string("The dialog could not be shown: ") + SDL_GetError());
    return -1;
  }
  return pressed;
}

}  // namespace

NativeDialogs& NativeDialogs::Current() {
  if (!Slot()) Slot() = std::make_shared<SdlNativeDialogs>();
  return *Slot();
}

void NativeDialogs::SetCurrent(std::shared_ptr<NativeDialogs> dialogs) { Slot() = std::move(dialogs); }

void SdlNativeDialogs::ShowRateUs(const RateUsDialog& d) {
  // The cases follow the order of this label list; reordering it means renumbering them.
  switch (ShowBox(d.title, d.message, {d.rateUs, d.decline, d.remind})) {
    case 0:
      // The result is ignored, so onRateUs runs even if the store could not be opened.
      if (!d.storeUrl.empty()) OpenUrl(d.storeUrl);
      Call(d.onRateUs);
      break;
    case 1: Call(d.onDecline); break;
    case 2: Call(d.onRemind); break;
    default: Call(d.onDismiss); break;
  }
}

void SdlNativeDialogs::ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                                   const std::function<void()>& onButton) {
  // Closing the box counts as the one button.
  ShowBox(title, message, {button});
  // Also reached when the box could not be shown, so code waiting on the button still continues.
  Call(onButton);
}

bool SdlNativeDialogs::OpenUrl(const std::string& url) {
  // Other schemes, such as file paths, never reach the system opener. The comparison is
  // case-sensitive, so an address starting with HTTPS in capitals is refused too.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    Log::Warning("Not a web address, not opened: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
