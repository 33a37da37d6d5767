#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"

namespace engine {

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : math::Clamp01(v); }

const Texture* Image::MainTexture() const { return sprite ? sprite->GetTexture().get() : nullptr; }

void Image::Populate(DrawEmitter& out, const UiRect::Rect& r, const Mat4& m) {
  const Vec4 c = DrawColor();
  const Vec2 uv0 = sprite ? sprite->UvMin() : Vec2(0), uv1 = sprite ? sprite->UvMax() : Vec2(1);
  switch (type) {
    case Type::Simple:
      SpriteGeometry::EmitQuad(out, r.Min(), r.Max(), uv0, uv1, m, c,
                               Vec4(c.x, c.y, c.z, c.w * math::Clamp01(topAlpha)));
      return;
    case Type::Sliced:
    case Type::Tiled:
      SpriteGeometry::Emit(out, sprite.get(), type == Type::Sliced ? SpriteGeometry::Mode::Sliced : SpriteGeometry::Mode::Tiled,
                           r.Min(), r.Size(), pixelsPerUnitMultiplier, m, c);
      return;
    case Type::Filled:
      break;
  }
  const float f = fillAmount_;
  if (f <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    PopulateRadial(out, r, m, uv0, uv1);
    return;
  }
  Vec2 a = r.Min(), b = r.Max(), ua = uv0, ub = uv1;
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  if (sprite && sprite->Border() != Vec4(0)) {
    // A sprite with borders fills as its nine-sliced picture, cut at the fill.
    Vec4 clip(a.x, a.y, b.x, b.y);
    if (fillOrigin == 0)
      clip[axis + 2] = a[axis] + (b[axis] - a[axis]) * f;
    else
      clip[axis] = b[axis] - (b[axis] - a[axis]) * f;
    SpriteGeometry::Emit(out, sprite.get(), SpriteGeometry::Mode::Sliced, r.Min(), r.Size(), pixelsPerUnitMultiplier, m, c,
                         false, false, &clip);
    return;
  }
  if (fillOrigin == 0) {
    b[axis] = a[axis] + (b[axis] - a[axis]) * f;
    ub[axis] = ua[axis] + (ub[axis] - ua[axis]) * f;
  } else {
    a[axis] = b[axis] - (b[axis] - a[axis]) * f;
    ua[axis] = ub[axis] - (ub[axis] - ua[axis]) * f;
  }
  SpriteGeometry::EmitQuad(out, a, b, ua, ub, m, c);
}

void Image::PopulateRadial(DrawEmitter& out, const UiRect::Rect& r, const Mat4& m, Vec2 uv0, Vec2 uv1) {
  // A fan from the centre over the filled angle. Angles are measured
  // clockwise from straight up, in the rectangle's normalised square.
  const Vec2 centre = r.Center(), half = r.Size() * 0.5f;
  const float startByOrigin[4] = {0.5f, 0.25f, 0.0f, 0.75f};  // bottom, right, top, left (turns from up, clockwise)
  const float start = startByOrigin[fillOrigin & 3];
  const float sweep = fillAmount_ * (fillClockwise ? 1.0f : -1.0f);
  const Vec4 c = DrawColor();
  // The point where the ray at `turns` leaves the unit square [-1, 1]^2.
  auto edge = [](float turns) {
    const float a = turns * 2 * math::Pi;
    const Vec2 d(std::sin(a), std::cos(a));
    const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return d * k;
  };
  auto vertex = [&](Vec2 unit) {
    const Vec2 p = centre + unit * half;
    const Vec2 uv = uv0 + (unit * 0.5f + 0.5f) * (uv1 - uv0);
    return out.Add(Vertex{Vec3(m * Vec4(p, 0, 1)), Vec3(0), uv, c});
  };
  const uint32_t ci = vertex(Vec2(0));
  // Break at the square's corners (1/8, 3/8, ... turns) so edges stay straight.
  uint32_t prev = vertex(edge(start));
  const float end = start + sweep;
  const float dir = sweep >= 0 ? 1.0f : -1.0f;
  float t = start;
  for (int guard = 0; guard < 8; ++guard) {
    // Next corner after t in the sweep direction.
    float next = dir > 0 ? (std::floor((t - 0.125f) * 4 + 1e-5f) + 1) / 4 + 0.125f
                         : (std::ceil((t - 0.125f) * 4 - 1e-5f) - 1) / 4 + 0.125f;
    const bool last = dir > 0 ? next >= end : next <= end;
    if (last) next = end;
    const uint32_t cur = vertex(edge(next));
    out.Triangle(ci, prev, cur);
    prev = cur;
    t = next;
    if (last) break;
  }
}

}  // namespace engine
