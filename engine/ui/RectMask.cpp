/*
 * Walks from an object's parent up to the root and intersects the bounds of each active mask's
 * rectangle into one clip rectangle.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool RectMask::ClipOf(const Object& o, Vec4& rect) {
  bool clipped = false;
  Vec2 lo(0), hi(0);
  for (const Object* p = o.Parent(); p; p = p->Parent()) {
    const auto* mask = p->GetComponent<RectMask>();
    const auto* r = mask && mask->IsActiveAndEnabled() ? p->GetComponent<UiRect>() : nullptr;
    if (!r) continue;
    Vec3 c[4];
    r->GetWorldCorners(c);
    Vec2 mlo(c[0]), mhi(c[0]);
    for (const Vec3& k : c) mlo = glm::min(mlo, Vec2(k)), mhi = glm::max(mhi, Vec2(k));
    if (!clipped) {
      lo = mlo, hi = mhi;
    } else {
      lo = glm::max(lo, mlo), hi = glm::min(hi, mhi);
    }
    clipped = true;
  }
  // Masks that don't overlap leave hi below lo; the size then stops at zero, so lo 50 and hi 30
  // give width 0.
  if (clipped) rect = Vec4(lo, glm::max(hi - lo, Vec2(0)));
  return clipped;
}

}  // namespace engine
