#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
class Tween;
}  // namespace engine

namespace Ombrel {

// One chest's marker in the objective row. Lock() shows the closed icon;
// Unlock() shows the open one and plays one squash and stretch of its
// object: (1.4, 0.6), then (0.6, 1.4), then back to 1, 0.075 s each.
class ChestUI : public engine::Component {
 public:
  engine::Ref<engine::Image> container;  // template-set
  std::shared_ptr<engine::Sprite> iconLock, iconUnlock;

  void Lock();
  void Unlock();
  bool IsUnlocked() const { return unlocked_; }

 private:
  bool unlocked_ = false;
  engine::Ref<engine::Tween> squash_;
};

}  // namespace Ombrel
