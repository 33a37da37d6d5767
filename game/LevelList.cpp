/*
 * Lets the player pick a level from a panel that holds the game's time at zero while it is open.
 * Opening lays out the canvas, creates missing rows, refreshes each row from the stored progress
 * and scrolls to the current level. A click on a row goes to Play, which checks the level again,
 * closes the panel, changes the selection and asks the controller to reload. Rows are kept between
 * openings, and the row at index i stands for level i + 1.
 */
#include "game/LevelList.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "framework/ScrollView.h"
#include "framework/SeamlessList.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "progression/Chapter.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "services/UI/ButtonEx.h"

namespace Ombrel {
namespace {

const engine::Color kPlayable(0.22f, 0.46f, 0.80f, 1), kCurrent(0.27f, 0.68f, 0.38f, 1),
    kLocked(0.30f, 0.31f, 0.36f, 1);

}  // namespace

int64_t LevelList::LevelCount() {
  const AppController* app = AppController::HasInstance() ? AppController::Instance() : nullptr;
  return app && app->mainChapter ? app->mainChapter->LevelCountFromAllChapters() : 0;
}

// With 4 of 10 levels completed this gives 5, and with all 10 completed it gives 10 rather than
// 11. Without a catalogue the inner minimum is at most 0, and the outer maximum raises it to 1.
int64_t LevelList::HighestPlayable() {
  const int64_t completed = Mirel::SecurePrefs::IsInitialized() ? Vey::Level::CompletedLevels() : 0;
  return std::max<int64_t>(1, std::min(completed + 1, LevelCount()));
}

void LevelList::Awake() {
  if (Vey::UI::ButtonEx* b = openButton.Get()) b->onClick.AddListener(*this, [this] { Open(); });
  if (Vey::UI::ButtonEx* b = closeButton.Get()) b->onClick.AddListener(*this, [this] { Close(); });
  if (engine::Object* p = panel.Get()) p->SetActive(false);
}

void LevelList::OnDestroy() {
  // The time scale is global and outlives this component, so a list destroyed while open must put
  // it back or the game would stay frozen.
  if (open_) engine::Time::SetTimeScale(timeScaleBefore_);
  open_ = false;
}

void LevelList::Open() {
  // A second call must not get past here: it would save the paused scale of 0 as the one to
  // restore, and closing would leave time stopped.
  if (open_) return;
  open_ = true;
  timeScaleBefore_ = engine::Time::TimeScale();
  engine::Time::SetTimeScale(0);
  if (engine::Object* p = panel.Get()) p->SetActive(true);
  // Laid out now, so the list is centred on the level being played in the
  // viewport as it will be drawn.
  if (auto* canvas = GameObject().GetComponentInParent<engine::Canvas>())
    canvas->Layout(engine::Screen::Width(), engine::Screen::Height());
  Fill();
}

void LevelList::Close() {
  if (!open_) return;
  open_ = false;
  engine::Time::SetTimeScale(timeScaleBefore_);
  if (engine::Object* p = panel.Get()) p->SetActive(false);
}

void LevelList::Fill() {
  Mirel::SeamlessList* seamless = list.Get();
  Mirel::ScrollView* scroll = seamless ? seamless->scrollRect.Get() : nullptr;
  engine::UiRect* content = scroll ? scroll->content.Get() : nullptr;
  if (!content || !rowTemplate) return;
  const int64_t count = LevelCount();
  // Only the missing rows are made, so reopening with the same count adds no second row or click
  // listener. With 3 rows present the next one is for level 4.
  while (static_cast<int64_t>(rows_.size()) < count) {
    const int64_t level = static_cast<int64_t>(rows_.size()) + 1;
    engine::Object* row = GetRuntime().Instantiate(*rowTemplate, &content->GameObject());
    auto* button = row->GetComponent<Vey::UI::ButtonEx>();
    if (engine::Transform* label = row->GetTransform().Find("Label"))
      if (auto* text = label->GameObject().GetComponent<Mirel::LocalizedText>()) text->SetData("number", std::to_string(level));
    // The level is captured by value, since the loop's variable is gone by the time of the click.
    button->onClick.AddListener(*this, [this, level] { Play(level); });
    seamless->Add(engine::UiRect::Of(*row));
    rows_.emplace_back(button);
  }
  // Which rows may be played follows the stored progress.
  const int64_t highest = HighestPlayable();
  const GameController* game = GameController::Instance();
  // Without a controller this is 0, which matches no row.
  const int64_t current = game ? game->CurrentLevel() : 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    Vey::UI::ButtonEx* button = rows_[i].Get();
    if (!button) continue;
    const int64_t level = static_cast<int64_t>(i) + 1;
    // With levels up to 5 open and level 8 being played, rows 1 to 5 and 8 take clicks while 6 and
    // 7 stay locked.
    const bool playable = level <= highest || level == current;
    button->interactable = playable;
    if (auto* face = button->GetComponent<engine::Image>())
      face->color = !playable ? kLocked : level == current ? kCurrent : kPlayable;
    if (engine::Transform* locked = button->GetTransform().Find("Locked")) locked->GameObject().SetActive(!playable);
  }
  // The bounds are checked before the subtraction, so a current level outside the list leaves the
  // scroll position alone.
  if (game && current >= 1 && current <= static_cast<int64_t>(rows_.size()))
    if (Vey::UI::ButtonEx* b = rows_[static_cast<size_t>(current - 1)].Get())
      seamless->SnapOnItem(engine::UiRect::Of(b->GameObject()));
}

bool LevelList::Play(int64_t level) {
  GameController* game = GameController::Instance();
  if (!game || game->IsRetrying()) return false;
  // The level being played can always be played again.
  if (level < 1 || (level > HighestPlayable() && level != game->CurrentLevel())) return false;
  // Closing comes before the reload so that the time scale from before the pause is back in force.
  // It does nothing if the panel was not open.
  Close();
  if (Mirel::SecurePrefs::IsInitialized()) Vey::Level::Select(level);
  GameController::SetGameInfo(std::string(Vey::Level::Main), level);
  game->Retry();
  return true;
}

Vey::UI::ButtonEx* LevelList::RowButton(int64_t level) const {
  if (level < 1 || level > static_cast<int64_t>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(level - 1)].Get();
}

}  // namespace Ombrel
