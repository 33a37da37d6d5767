#pragma once
#include "engine/platform/NativeDialogs.h"

namespace engine {

// Desktop dialogs: SDL message boxes, and SDL's address opener. Only
// http and https addresses are opened.
class SdlNativeDialogs : public NativeDialogs {
 public:
  void ShowRateUs(const RateUsDialog& dialog) override;
  void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                   const std::function<void()>& onButton) override;
  bool OpenUrl(const std::string& url) override;
};

}  // namespace engine
