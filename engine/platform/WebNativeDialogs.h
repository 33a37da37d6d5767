#pragma once
#include "engine/platform/NativeDialogs.h"

namespace engine {

// Dialogs in a page: a panel of the page's own over the canvas (the page's
// showDialog), answered when a button is pressed; the game runs on
// meanwhile. Addresses open in a new tab. Where the page has no such panel
// (a headless run), the dialog counts as dismissed, with a warning.
class WebNativeDialogs : public NativeDialogs {
 public:
  void ShowRateUs(const RateUsDialog& dialog) override;
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                   const std::function<void()>& onButton) override;
  bool OpenUrl(const std::string& url) override;
};

}  // namespace engine
