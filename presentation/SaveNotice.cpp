/*
 * Show only stores a text id; the next Update puts it on the label, opens the panel and starts the
 * real-time countdown that later closes it.
 */
#include "presentation/SaveNotice.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/LocalizedText.h"

namespace Ombrel {

void SaveNotice::Show(Vey::VeyController::SaveProblem problem) {
  // A second problem before the next Update overwrites the first.
  pendingId_ =
      problem == Vey::VeyController::SaveProblem::UnreadableKeptAside ? UnreadableTextId : NotSavedTextId;
}

bool SaveNotice::IsShowing() const { return panel && panel->ActiveSelf(); }

std::string SaveNotice::ShownTextId() const { return IsShowing() && label ? label->ID : std::string(); }

void SaveNotice::Update() {
  if (!pendingId_.empty()) {
    if (label) {
      label->ID = pendingId_;
      label->Refresh();
    }
    if (panel) panel->SetActive(true);
    pendingId_.clear();
    remaining_ = showSeconds;
    // The countdown starts one frame later, so even a showSeconds of 0 is up for a frame.
    return;
  }
  if (!IsShowing()) return;
  remaining_ -= engine::Time::UnscaledDeltaTime();
  if (remaining_ <= 0) panel->SetActive(false);
}

}  // namespace Ombrel
