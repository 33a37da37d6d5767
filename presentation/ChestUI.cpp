/*
 * Switches a chest marker between its locked and unlocked icons and animates the unlocking.
 */
#include "presentation/ChestUI.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"

namespace Ombrel {

void ChestUI::Lock() {
  unlocked_ = false;
  if (engine::Image* image = container.Get()) image->sprite = iconLock;
}

void ChestUI::Unlock() {
  unlocked_ = true;
  if (engine::Image* image = container.Get()) image->sprite = iconUnlock;
  // Ends a squash still running and resets the scale, so two sequences do not drive it at once and
  // a repeated unlock starts from scale 1, not from a half-squashed shape.
  if (engine::Tween* old = squash_.Get()) old->Kill();
  engine::Transform& t = GetTransform();
  t.SetLocalScale(engine::Vec3(1));
  constexpr float kStep = 0.075f;
  squash_ = engine::Sequence::Create()
                ->Append(engine::Tweener::Scale(t, engine::Vec3(1.4f, 0.6f, 1), kStep))
                ->Append(engine::Tweener::Scale(t, engine::Vec3(0.6f, 1.4f, 1), kStep))
                ->Append(engine::Tweener::Scale(t, engine::Vec3(1), kStep))
                ->SetLink(&GameObject());
}

}  // namespace Ombrel
