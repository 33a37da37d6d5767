#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// A rate-us dialog: three buttons, and a dismissal without a button. The
// rate button opens `storeUrl` (when not empty) before its callback.
struct RateUsDialog {
  std::string title, message;
  std::string rateUs, decline, remind;  // button labels
  std::string storeUrl;
  std::function<void()> onRateUs, onDecline, onRemind, onDismiss;
};

// The platform's native dialogs and address opener. Each dialog calls
// exactly one of its callbacks (absent ones are skipped), on the main
// thread. The desktop dialogs are modal: the frame waits while one is up.
// Where no dialog can be shown (no display), the failure is logged as a
// warning and the dialog counts as dismissed.
class NativeDialogs {
 public:
  virtual ~NativeDialogs() = default;
  virtual void ShowRateUs(const RateUsDialog& dialog) = 0;
  virtual void ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                           const std::function<void()>& onButton) = 0;
  // Opens a web address in the system's browser or store; false on failure.
  virtual bool OpenUrl(const std::string& url) = 0;

  // The current dialogs: the desktop ones unless others were set.
  static NativeDialogs& Current();
  // Null: back to the desktop dialogs.
  static void SetCurrent(std::shared_ptr<NativeDialogs> dialogs);
};

}  // namespace engine
