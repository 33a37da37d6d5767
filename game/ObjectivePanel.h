#pragma once
namespace engine {
class Text;
}
namespace Ombrel::Flows {
class MainFlow;
}

namespace Ombrel {

// The level's objective on screen: one marker per chest in the objective row
// (the flow's `containerChestUI`, `chestUISpacing` canvas units between their
// centres), all locked at first and unlocked left to right in the order the
// chests are opened, whichever chest it was; and the objective text, popping
// in after 1 s and going after 4.25 s.
class ObjectivePanel {
 public:
  // Makes the flow's `allChestUI` anew, one locked marker per chest of
  // `allChest` in order; the flow hears of the chest's coins and the next
  // marker is unlocked when that chest's interaction completes. A chest
  // without a marker (no row, no marker template) is not counted.
  static void Build(Flows::MainFlow& flow);
  // The next marker unlocked (`chestUnlockIndex` one on), while a chest is left.
  static void UnlockNext(Flows::MainFlow& flow);
  // The objective text's entrance and exit, from its normal scale and alpha.
  static void AnimateText(engine::Text* text);
};

}  // namespace Ombrel
