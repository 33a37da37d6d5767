#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace Mirel {
class SeamlessList;
}

namespace Vey::UI {
class ButtonEx;
}

namespace Ombrel {

// The level list on the game screen: a button opens a panel listing every
// level of all chapters ("Level N"); levels up to one past the highest
// completed (read from the stored progress, at most the last level) and the
// level being played can be played, the others show "Locked" and take no
// click. The rows scroll between the panel's title and its close button
// (dragged or by the mouse wheel) and are clipped there. Playing one selects it
// (as a stored selection too) and reloads the game scene on it. While the
// panel is open the game's time stands still; it is restored on closing and
// when the panel goes with its scene.
class LevelList : public engine::Component {
 public:
  // --- template settings ---
  engine::Ref<Vey::UI::ButtonEx> openButton;
  engine::Ref<Vey::UI::ButtonEx> closeButton;
  engine::Ref<engine::Object> panel;
  engine::Ref<Mirel::SeamlessList> list;
  const engine::Template* rowTemplate = nullptr;  // a ButtonEx row with "Label" and "Locked" texts

  // Every level of all chapters, or 0 without a catalogue.
  static int64_t LevelCount();
  // The highest level the player may start now (at least 1).
  static int64_t HighestPlayable();

  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // Plays `level` if it may be played now; whether it did.
  bool Play(int64_t level);
  // The row of a level (1-based) once the list was filled, or null.
  Vey::UI::ButtonEx* RowButton(int64_t level) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Fill();
  std::vector<engine::Ref<Vey::UI::ButtonEx>> rows_;
  bool open_ = false;
  float timeScaleBefore_ = 1;
};

}  // namespace Ombrel
