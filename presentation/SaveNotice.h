#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/VeyController.h"

namespace engine {
class Object;
}
namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// A small strip that tells the player about the save file: that a save
// which could not be read was kept aside and a new game begins, or that
// progress could not be saved. Each Show puts the problem's localized text
// up for showSeconds of real time (pauses and a stopped game time do not
// hold it); a later problem replaces the one shown. Shows nothing by itself:
// the services controller's onSaveProblem drives it.
class SaveNotice : public engine::Component {
 public:
  static constexpr const char* UnreadableTextId = "notice_save_unreadable";
  static constexpr const char* NotSavedTextId = "notice_save_failed";

  // --- template settings ---
  engine::Ref<engine::Object> panel;  // shown while a problem is up
  engine::Ref<Mirel::LocalizedText> label;
  float showSeconds = 6;  // seconds of real time a notice stays up; 0 or less hides it at the next frame

  // Puts the problem's text up from the next frame (the localization may
  // not be awake yet when start-up reports one).
  void Show(Vey::VeyController::SaveProblem problem);
  bool IsShowing() const;
  // The localization id of the text up, or "" when none is.
  std::string ShownTextId() const;

  void Update() override;

 private:
  std::string pendingId_;
  float remaining_ = 0;
};

}  // namespace Ombrel
