/*
 * Supplies the default drawing, one quad over the whole rectangle, and a hit test against that
 * rectangle as last laid out.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

void Graphic::Awake() { Rect(); }

UiRect& Graphic::Rect() {
  // Looked up again once the cached component is being destroyed, so the pointer is not used past
  // that.
  if (!rect_ || rect_->IsDestroying()) rect_ = &UiRect::Of(GameObject());
  return *rect_;
}

void Graphic::Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& toWorld) {
  SpriteGeometry::EmitQuad(out, r.Min(), r.Max(), Vec2(0), Vec2(1), toWorld, DrawColor());
}

bool Graphic::Contains(Vec2 p) const {
  const auto* rt = GameObject().GetComponent<UiRect>();
  if (!rt) return false;
  const Vec4 local = GetTransform().WorldToLocal() * Vec4(p, 0, 1);
  return rt->GetRect().Contains(Vec2(local));
}

}  // namespace engine
