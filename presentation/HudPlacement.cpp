/*
 * Applies one of two placements, wide or upright, to its object's rectangle and graphics, at Awake
 * and again whenever LateUpdate finds that the screen's shape has changed.
 */
#include "presentation/HudPlacement.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel {

void HudPlacement::Awake() { Apply(); }

void HudPlacement::LateUpdate() {
  const bool isWide = ScreenLayout::Current().wide;
  if (applied_ != static_cast<int>(isWide)) ApplyFor(isWide);
}

void HudPlacement::Apply() { ApplyFor(ScreenLayout::Current().wide); }

void HudPlacement::ApplyFor(bool isWide) {
  applied_ = static_cast<int>(isWide);
  const Placement& p = isWide ? wide : upright;
  engine::UiRect& r = engine::UiRect::Of(GameObject());
  r.anchorMin = p.anchorMin;
  r.anchorMax = p.anchorMax;
  r.pivot = p.pivot;
  r.sizeDelta = p.size;
  r.anchoredPosition = p.position;
  const engine::Vec3 scale(p.scale, p.scale, 1);
  // A scale of 0 or less leaves the object's own scale alone, as a font size of 0 or less does
  // below.
  if (p.scale > 0 && GetTransform().LocalScale() != scale) GetTransform().SetLocalScale(scale);
  for (const auto& c : GameObject().Components()) {
    // Hiding disables the graphics and not the object, so this component can still show them when
    // the shape changes.
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) g->SetEnabled(p.visible);
    if (auto* t = dynamic_cast<engine::Text*>(c.get()); t && p.fontSize > 0) t->fontSize = p.fontSize;
  }
}

}  // namespace Ombrel
