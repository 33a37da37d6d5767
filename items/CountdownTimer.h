#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/Item.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace Ombrel::Items {

// The pooled progress gauge over an interaction ("countdown_timer"): after
// each frame's updates it stands at the followed object's world position
// plus `positionOffset` (nowhere new once that object is gone). Its fill
// image shows a progress from 0 to 1. Hide (and Complete) give it back to
// the scene's spawner (a copy that is not out of a pool is just hidden).
class CountdownTimer : public Plexa::Item {
 public:
  static constexpr engine::Vec3 kDefaultOffset{0, 2.8927877f, -0.5f};

  engine::Ref<engine::Object> transformToFollow;
  engine::Vec3 positionOffset = kDefaultOffset;  // world units from the followed object's position
  engine::Ref<engine::Image> imageTimer;  // template-set

  void Initialize(engine::Object* follow) { Initialize(follow, kDefaultOffset); }
  void Initialize(engine::Object* follow, const engine::Vec3& offset);
  void UpdateUI(float progress);
  void Complete() { Hide(); }
  void Hide();

  void LateUpdate() override;
};

}  // namespace Ombrel::Items
