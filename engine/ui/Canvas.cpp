/*
 * Sizes a tree of interface objects and turns it into draw calls. While enabled, a canvas is
 * registered with the RenderSystem. Layout fixes the root rectangle and hands rectangles down the
 * tree; EmitGraphics then reads those rectangles, so it needs a Layout first to draw at current
 * sizes. Drawing and hit testing gather graphics through the same walk, which gives both one
 * order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {
// Parents are laid out before their children, since each child's rectangle is worked out from its
// parent's finished one. Inactive branches keep their old rectangles.
void LayoutChildren(Transform& parent, const UiRect::Rect& parentRect) {
  for (Transform* c : parent.Children()) {
    Object& o = c->GameObject();
    if (!o.ActiveInHierarchy()) continue;
    if (auto* rt = o.GetComponent<UiRect>()) {
      rt->LayoutIn(parentRect);
      LayoutChildren(*c, rt->GetRect());
    } else {
      // A plain object passes its parent's rectangle on, in its own space.
      UiRect::Rect r = parentRect;
      // With a parent rectangle starting at x = -100 and the object at x = 30, its children see
      // -130, the same edge. Only position is undone, not rotation or scale.
      r.x -= c->LocalPosition().x, r.y -= c->LocalPosition().y;
      LayoutChildren(*c, r);
    }
  }
}
// Depth first, parent before children and siblings in order, so later entries are drawn later.
void Collect(Transform& t, std::vector<Graphic*>& out) {
  Object& o = t.GameObject();
  if (!o.ActiveInHierarchy()) return;
  for (const auto& comp : o.Components())
    if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
  for (Transform* c : t.Children()) Collect(*c, out);
}
}  // namespace

void Canvas::Awake() {
  UiRect::Of(GameObject());
  scratch_.reserve(kReservedGraphics);
}

void Canvas::OnEnable() {
  GetRuntime().GetSystem<RenderSystem>().Register(this);
  GetRuntime().GetSystem<UiInput>();
}
void Canvas::OnDisable() {
  if (auto* rs = GetRuntime().FindSystem<RenderSystem>()) rs->Unregister(this);
}

bool Canvas::IsRoot() const {
  for (Object* p = GameObject().Parent(); p; p = p->Parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  return true;
}

// Layout divides by the result, so sizes of zero or less give 1.
float Canvas::ScaleFor(int w, int h, Vec2 reference, float match, ScaleMode mode) {
  if (reference.x <= 0 || reference.y <= 0 || w <= 0 || h <= 0) return 1;
  if (mode == ScaleMode::Expand) {
    const bool lying = w > h;
    const float longer = std::max(reference.x, reference.y), shorter = std::min(reference.x, reference.y);
    const Vec2 turned = lying ? Vec2(longer, shorter) : Vec2(shorter, longer);
    return std::min(w / turned.x, h / turned.y);
  }
  const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a plain
  // average gives 1.25.
  return std::exp2(lw + (lh - lw) * math::Clamp01(match));
}

void Canvas::Layout(int w, int h) {
  UiRect& rt = UiRect::Of(GameObject());
  Transform& t = GetTransform();
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    const float s = ScaleFor(w, h, referenceResolution, matchWidthOrHeight, scaleMode);
    scaleFactor_ = s;
    const Vec2 size = Vec2(w, h) / s;
    rt.pivot = Vec2(0.5f);
    // In canvas units: 800 by 600 at scale 2 gives 400 by 300, which the transform's scale turns
    // back into pixels.
    rt.SetRootRect({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y});
    // Only real changes touch the transform (its version tells others).
    const Vec3 centre(w * 0.5f, h * 0.5f, 0);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != math::Identity()) t.SetRotation(math::Identity());
    if (t.LocalScale() != Vec3(s, s, 1)) t.SetLocalScale(Vec3(s, s, 1));
  } else {
    scaleFactor_ = 1;
    const Vec2 size = glm::max(rt.sizeDelta, Vec2(0));
    rt.SetRootRect({-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y});
  }
  LayoutChildren(t, rt.GetRect());
}

int Canvas::EmitGraphics(DrawEmitter& out, RenderPass pass) {
  scratch_.clear();
  Collect(GetTransform(), scratch_);
  int n = 0;
  const bool screen = renderMode == RenderMode::ScreenSpaceOverlay;
  for (Graphic* g : scratch_) {
    if (g->DrawColor().a <= 0) continue;
    Vec4 clip;
    const bool clipped = screen && RectMask::ClipOf(g->GameObject(), clip);
    if (clipped && (clip.z <= 0 || clip.w <= 0)) continue;
    out.SetClip(clipped ? &clip : nullptr);
    out.Use(g->MainTexture(), pass);
    const uint32_t before = out.VertexCount();
    g->Populate(out, g->Rect().GetRect(), g->GetTransform().LocalToWorld());
    // Counts only graphics that added vertices.
    n += out.VertexCount() != before;
  }
  out.SetClip(nullptr);
  return n;
}

void Canvas::RaycastTargets(std::vector<Graphic*>& out) const {
  const size_t from = out.size();
  Collect(GetTransform(), out);
  size_t keep = from;
  for (size_t i = from; i < out.size(); ++i)
    if (out[i]->raycastTarget) out[keep++] = out[i];
  // Entries the caller already had stay untouched; only the newly collected tail is filtered in
  // place, order kept.
  out.resize(keep);
}

}  // namespace engine
