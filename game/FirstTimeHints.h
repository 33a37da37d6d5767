#pragma once
#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}
namespace Mirel {
class LocalizedText;
}

namespace Ombrel {
namespace Flows {
class MainFlow;
}

// A first-time player's path: short hints, one at a time, each shown once
// and remembered in the secure store (`Vey::Hints`), in this order of
// priority:
//   "drag"   at the start, until the player has moved for half a second
//   "chests" once "drag" is seen, until the first chest of a level opens
//   "door"   when the exit unlocks, for 6 s
//   "sneak"  once "drag" is seen, in a level with living enemies and no
//            alarm, until one of them dies or for 7 s
//   "shoot"  when the alert is in force, until an enemy dies or for 6 s
// A hint whose moment passes (the alarm goes off during "sneak", the player
// dies, the level is complete) is taken away; it counts as seen only when it
// stood for at least `minimumSeconds`. `panel` is shown while a hint is and
// `label` shows the hint's text (id "hint_" + its name). Reads the store only
// at its start; allocates nothing per frame while no hint changes.
class FirstTimeHints : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 5> kHints{"drag", "chests", "door", "sneak", "shoot"};

  engine::Ref<Flows::MainFlow> flow;
  engine::Ref<engine::Object> panel;
  engine::Ref<Mirel::LocalizedText> label;
  float minimumSeconds = 2.5f;  // seconds a hint taken away early must have shown to count as seen; 0: any showing counts

  // The hint on the screen, or empty.
  std::string_view Current() const { return current_ < 0 ? std::string_view() : kHints[current_]; }
  bool IsSeen(std::string_view hint) const;

  void Start() override;
  void Update() override;

 private:
  bool Wanted(int hint) const;
  bool Done(int hint) const;
  float MaxSeconds(int hint) const;
  void Show(int hint);
  void Hide(bool seen);
  int DeadEnemies() const;
  std::array<bool, kHints.size()> seen_{};
  bool storeReady_ = false;
  int current_ = -1;
  float shownFor_ = 0;
  float steeredFor_ = 0;
  int deadAtShow_ = 0;
};

}  // namespace Ombrel
