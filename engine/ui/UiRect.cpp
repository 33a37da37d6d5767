/*
 * Derives a rectangle and local position from the parent's rectangle, the anchors and the pivot.
 * LayoutIn keeps the position it placed in written_, and so can tell a later outside move from its
 * own.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"

namespace engine {

UiRect& UiRect::Of(Object& o) {
  if (auto* r = o.GetComponent<UiRect>()) return *r;
  return *o.AddComponent<UiRect>();
}

void UiRect::Stretch() {
  anchorMin = Vec2(0), anchorMax = Vec2(1), sizeDelta = Vec2(0), anchoredPosition = Vec2(0);
}

// With anchors 0 and 1 in a parent 200 wide, a size of 150 stores -50, which LayoutIn adds to the
// span again.
void UiRect::SetSize(Vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * parentSize_; }

void UiRect::GetWorldCorners(Vec3 out[4]) const {
  const Mat4 m = GetTransform().LocalToWorld();
  const Vec2 a = rect_.Min(), b = rect_.Max();
  out[0] = Vec3(m * Vec4(a.x, a.y, 0, 1));
  out[1] = Vec3(m * Vec4(a.x, b.y, 0, 1));
  out[2] = Vec3(m * Vec4(b.x, b.y, 0, 1));
  out[3] = Vec3(m * Vec4(b.x, a.y, 0, 1));
}

void UiRect::LayoutIn(const Rect& parent) {
  Transform& t = GetTransform();
  const Vec3 local = t.LocalPosition();
  // A move of the transform since the last layout moves the anchored position.
  if (hasWritten_ && Vec2(local) != written_) anchoredPosition += Vec2(local) - written_;
  parentSize_ = parent.Size();
  const Vec2 span = (anchorMax - anchorMin) * parent.Size();
  const Vec2 size = glm::max(span + sizeDelta, Vec2(0));
  // For a parent from -100 to 100, anchors 0 and 1 and pivot 0.25, this is -100 + 0 + 50 = -50.
  const Vec2 ref = parent.Min() + parent.Size() * anchorMin + span * pivot;
  const Vec2 pos = ref + anchoredPosition;
  rect_ = Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  if (Vec2(local) != pos) t.SetLocalPosition(Vec3(pos, local.z));
  written_ = pos;
  hasWritten_ = true;
}

}  // namespace engine
