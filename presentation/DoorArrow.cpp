#include "presentation/DoorArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "items/Door.h"

namespace Ombrel {

bool DoorArrow::IsShowing() const {
  const engine::Object* a = arrow.Get();
  return a && a->ActiveSelf();
}

void DoorArrow::LateUpdate() {
  engine::Object* a = arrow.Get();
  if (!a) return;
  const Items::Door* d = door.Get();
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Vec2 size = engine::UiRect::Of(GameObject()).Size();
  bool show = d && camera && !d->IsLocked() && size.x > 0 && size.y > 0;
  // The free area: `margin` in from the sides and the bottom, `topMargin`
  // from the top (at most 30 % of a short rectangle).
  const float top = std::min(topMargin, size.y * 0.3f);
  const engine::Vec2 low(margin, margin), high(size.x - margin, size.y - top);
  const engine::Vec2 middle = glm::max((low + high) * 0.5f, engine::Vec2(1));
  const engine::Vec2 half = glm::max((high - low) * 0.5f, engine::Vec2(1));
  engine::Vec2 toDoor(0);  // from the free area's middle
  if (show) {
    // The door's point in this rectangle (the play area: a door under the
    // interface's top bar counts as off the screen).
    engine::Vec3 corners[4];
    engine::UiRect::Of(GameObject()).GetWorldCorners(corners);
    const engine::Vec2 lo(corners[0]), hi(corners[2]);
    const engine::Vec3 p = camera->WorldToScreenPoint(d->GetTransform().Position() + engine::Vec3(0, 1, 0));
    const engine::Vec2 at = (engine::Vec2(p.x, p.y) - lo) / glm::max(hi - lo, engine::Vec2(1)) * size;
    toDoor = at - middle;
    if (p.z < 0) toDoor = -toDoor;  // behind the camera: the other way
    const bool onScreen = p.z >= 0 && at.x >= 0 && at.x <= size.x && at.y >= 0 && at.y <= size.y - top;
    show = !onScreen && (toDoor.x != 0 || toDoor.y != 0);
  }
  if (a->ActiveSelf() != show) a->SetActive(show);
  if (!show) return;
  // Where the line from the middle leaves the free area.
  const float reach = std::min(std::fabs(toDoor.x) > 0 ? half.x / std::fabs(toDoor.x) : 1e9f,
                               std::fabs(toDoor.y) > 0 ? half.y / std::fabs(toDoor.y) : 1e9f);
  engine::UiRect& r = engine::UiRect::Of(*a);
  r.anchorMin = r.anchorMax = engine::Vec2(0);
  r.anchoredPosition = middle + toDoor * std::min(reach, 1.0f);
  const float degrees = std::atan2(-toDoor.x, toDoor.y) * 57.29578f;
  a->GetTransform().SetLocalRotation(engine::math::Euler(0, 0, degrees));
  const float pulse = 1 + 0.08f * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * 6.0f);
  a->GetTransform().SetLocalScale(engine::Vec3(pulse, pulse, 1));
}

}  // namespace Ombrel
