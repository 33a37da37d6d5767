/*
 * Compares the controller's level and shown name with the last ones written on every update, and
 * touches the label only on a difference.
 */
#include "game/LevelTitle.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/Text.h"
#include "framework/LocalizedText.h"
#include "framework/Utf8Case.h"
#include "game/GameController.h"

namespace Ombrel {
namespace {
bool IsNumber(const std::string& s) {
  // The character is taken as unsigned because isdigit is undefined for negative values, which
  // bytes of UTF-8 text can be.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

void LevelTitle::Awake() {
  if (!label) label = GetComponent<Mirel::LocalizedText>();
  if (label) id_ = label->ID;
}

void LevelTitle::Update() {
  const GameController* game = GameController::Instance();
  Mirel::LocalizedText* l = label.Get();
  if (!game || !l) return;
  const std::string& shownAs = GameController::ShownAs();
  // A shown name sets the level to 0, so going back to a numbered level registers as a change.
  const int64_t level = shownAs.empty() ? game->CurrentLevel() : 0;
  if (level == shownLevel_ && shownAs == shownAs_) return;
  shownLevel_ = level;
  shownAs_ = shownAs;
  if (!shownAs.empty() && !IsNumber(shownAs)) {
    l->ID.clear();  // the name in place of the label's text
    if (engine::Text* text = l->text.Get()) text->text = Mirel::Utf8Case::Upper(shownAs);
    return;
  }
  // Puts back the id that showing a name may have cleared.
  l->ID = id_;
  l->SetData("number", shownAs.empty() ? std::to_string(shownLevel_) : shownAs);
}

}  // namespace Ombrel
