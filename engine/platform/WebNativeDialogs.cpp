/*
 * Shows dialogs through the page's Module.showDialog and opens web addresses in a new tab. Show
 * does not wait for the user: it files the callbacks under a fresh id, and the page later calls
 * Answer with that id and the pressed button's index. Without showDialog, Show itself answers -1,
 * so the dismissal runs before it returns.
 */
#include "engine/platform/WebNativeDialogs.h"

#include <emscripten/emscripten.h>

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::shared_ptr<NativeDialogs>& Slot() {
  static std::shared_ptr<NativeDialogs> d;
  return d;
}

// Open dialogs by id: what each button (its index) and a dismissal (-1) do.
struct Pending {
  std::vector<std::function<void()>> buttons;
  std::function<void()> dismiss;
};
std::map<int, Pending>& Open() {
  static std::map<int, Pending> open;
  return open;
}
int nextId = 1;

// The entry leaves the map before its callback runs, so a second answer to the same id does
// nothing and the callback may open another dialog. With three buttons, 1 runs the second
// callback, while -1 or 3 runs the dismissal.
void Answer(int id, int button) {
  auto it = Open().find(id);
  if (it == Open().end()) return;
  Pending p = std::move(it->second);
  Open().erase(it);
  const std::function<void()>& fn =
      button >= 0 && static_cast<size_t>(button) < p.buttons.size() ? p.buttons[button] : p.dismiss;
  if (fn) fn();
}

void Show(const std::string& title, const std::string& message, const std::vector<std::string>& labels,
          Pending pending) {
  const int id = nextId++;
  // Filed before the page is called, since showDialog could answer at once.
  Open()[id] = std::move(pending);
  const std::string labelsJson = nlohmann::json(labels).dump();
  // The page's callback keeps only Answer's function pointer and the id; the texts are converted
  // to script strings during this call.
  const int shown = EM_ASM_INT(
      {
        if (typeof Module.showDialog !== 'function') return 0;
        Module.showDialog(UTF8ToString($0), UTF8ToString($1), JSON.parse(UTF8ToString($2)),
                          function(button) { dynCall('vii', $3, [ $4, button ]); });
        return 1;
      },
      title.c_str(), message.c_str(), labelsJson.c_str(), &Answer, id);
  if (!shown) {
    Log::Warning("No dialog can be shown outside a page: " + title);
    Answer(id, -1);
  }
}

}  // namespace

NativeDialogs& NativeDialogs::Current() {
  if (!Slot()) Slot() = std::make_shared<WebNativeDialogs>();
  return *Slot();
}

void NativeDialogs::SetCurrent(std::shared_ptr<NativeDialogs> dialogs) { Slot() = std::move(dialogs); }

void WebNativeDialogs::ShowRateUs(const RateUsDialog& d) {
  // Copied because the answer can come after the caller's dialog is gone.
  const std::string url = d.storeUrl;
  auto onRate = d.onRateUs;
  Pending p;
  p.buttons = {[this, url, onRate] {
                 if (!url.empty()) OpenUrl(url);
                 if (onRate) onRate();
               },
               d.onDecline, d.onRemind};
  p.dismiss = d.onDismiss;
  Show(d.title, d.message, {d.rateUs, d.decline, d.remind}, std::move(p));
}

void WebNativeDialogs::ShowMessage(const std::string& title, const std::string& message, const std::string& button,
                                   const std::function<void()>& onButton) {
  // Closing the panel counts as the one button.
  Pending p;
  p.buttons = {onButton};
  p.dismiss = onButton;
  Show(title, message, {button}, std::move(p));
}

bool WebNativeDialogs::OpenUrl(const std::string& url) {
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    Log::Warning("Not a web address, not opened: " + url);
    return false;
  }
  const int opened = EM_ASM_INT(
      {
        if (typeof window === 'undefined') return 0;
        return window.open(UTF8ToString($0), '_blank', 'noopener') !== null || true ? 1 : 0;
      },
      url.c_str());
  if (!opened) Log::Warning("Could not open " + url + " outside a page");
  return opened != 0;
}

}  // namespace engine
