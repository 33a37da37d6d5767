#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

namespace Ombrel {
namespace Items {
class Actor;
}

// Tells the player that a silent kill is in reach: while the living
// player's stealth kill has an idle, living candidate, `icon` shows over
// that victim, `height` world units above its feet, pulsing; stopping there
// strikes. Hidden otherwise. Sits on a rectangle that fills the screen.
// Allocates nothing per frame.
class KillCue : public engine::Component {
 public:
  engine::Ref<engine::Object> icon;
  float height = 3.5f;  // over the health bar

  // The actor a strike would take now, or null.
  static Items::Actor* Victim();
  bool IsShowing() const;
  void LateUpdate() override;
};

}  // namespace Ombrel
