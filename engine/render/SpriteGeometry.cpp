#include "engine/render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"

namespace engine {

bool SpriteGeometry::EmitQuad(DrawEmitter& out, Vec2 a, Vec2 b, Vec2 ua, Vec2 ub, const Mat4& m, const Vec4& color,
                              const Vec4* clip) {
  // Clips before the transform, in the rectangle's own space, and moves the texture coordinates in
  // proportion. A quad from 0 to 10 with u from 0 to 1, clipped to 2 and 8, keeps u from 0.2 to
  // 0.8.
  if (clip) {
    const Vec2 ca = glm::max(a, Vec2(clip->x, clip->y)), cb = glm::min(b, Vec2(clip->z, clip->w));
    if (cb.x <= ca.x || cb.y <= ca.y) return false;
    const Vec2 span = glm::max(b - a, Vec2(1e-12f));
    const Vec2 na = ua + (ub - ua) * (ca - a) / span, nb = ua + (ub - ua) * (cb - a) / span;
    a = ca, b = cb, ua = na, ub = nb;
  }
  EmitQuad(out, a, b, ua, ub, m, color, color);
  return true;
}

void SpriteGeometry::EmitQuad(DrawEmitter& out, Vec2 a, Vec2 b, Vec2 ua, Vec2 ub, const Mat4& m, const Vec4& bottom,
                              const Vec4& top) {
  const Vec3 p[4] = {Vec3(m * Vec4(a.x, a.y, 0, 1)), Vec3(m * Vec4(a.x, b.y, 0, 1)), Vec3(m * Vec4(b.x, b.y, 0, 1)),
                     Vec3(m * Vec4(b.x, a.y, 0, 1))};
  const Vec2 uv[4] = {{ua.x, ua.y}, {ua.x, ub.y}, {ub.x, ub.y}, {ub.x, ua.y}};
  const Vec4 colors[4] = {bottom, top, top, bottom};
  out.Quad(p, uv, colors);
}

namespace {
// Splits one axis into up to three spans (border, centre, border), shrinking
// the borders evenly when the drawn length is below their sum.
int Spans(float pos, float len, float b0, float b1, float uv0, float uv1, float ub0, float ub1, float* p, float* u) {
  float s = 1;
  // Borders of 10 and 10 in a length of 10 get s = 0.5: each is drawn 5 long and the centre
  // vanishes. The texture coordinates are not scaled, so the whole border is squeezed in.
  if (b0 + b1 > len && b0 + b1 > 0) s = len / (b0 + b1);
  p[0] = pos, p[1] = pos + b0 * s, p[2] = pos + len - b1 * s, p[3] = pos + len;
  u[0] = uv0, u[1] = uv0 + ub0, u[2] = uv1 - ub1, u[3] = uv1;
  return 3;
}
}  // namespace

int SpriteGeometry::EmitShade(DrawEmitter& out, Vec2 rmin, Vec2 rsize, Vec4 border, const Mat4& m, const Vec4& color) {
  if (rsize.x <= 0 || rsize.y <= 0) return 0;
  border = glm::max(border, Vec4(0));
  const float sx = border.x + border.z > rsize.x ? rsize.x / (border.x + border.z) : 1;
  const float sy = border.y + border.w > rsize.y ? rsize.y / (border.y + border.w) : 1;
  const Vec2 lo(border.x * sx, border.y * sy), hi(border.z * sx, border.w * sy);
  // One band, the fade linear across it: a software rasteriser pays for
  // every long thin triangle in each tile it crosses, so more bands (closer
  // to the smooth step, which this misses by under 0.1 of the colour's
  // alpha) cost far more than they show.
  constexpr int kBands = 1;
  const auto ring = [&](int k, Vec2& a, Vec2& b) {
    const float f = static_cast<float>(k) / kBands;
    a = rmin + lo * f, b = rmin + rsize - hi * f;
  };
  const auto shade = [&](int k) { return Vec4(Vec3(color), color.w * static_cast<float>(k) / kBands); };
  const Vec2 uv[4] = {Vec2(0), Vec2(0), Vec2(0), Vec2(0)};
  int quads = 0;
  // A quad from two outer corners to two inner ones, unless it has no area.
  const auto side = [&](Vec2 o0, Vec2 o1, Vec2 i1, Vec2 i0, const Vec4& co, const Vec4& ci) {
    if (o0 == i0 && o1 == i1) return;
    const Vec3 p[4] = {Vec3(m * Vec4(o0, 0, 1)), Vec3(m * Vec4(o1, 0, 1)), Vec3(m * Vec4(i1, 0, 1)),
                       Vec3(m * Vec4(i0, 0, 1))};
    const Vec4 colors[4] = {co, co, ci, ci};
    out.Quad(p, uv, colors);
    ++quads;
  };
  for (int k = 0; k < kBands; ++k) {
    Vec2 oa, ob, ia, ib;
    ring(k, oa, ob);
    ring(k + 1, ia, ib);
    const Vec4 co = shade(k), ci = shade(k + 1);
    const Vec2 obl = oa, otl(oa.x, ob.y), otr = ob, obr(ob.x, oa.y);
    const Vec2 ibl = ia, itl(ia.x, ib.y), itr = ib, ibr(ib.x, ia.y);
    side(obl, otl, itl, ibl, co, ci);  // left
    side(otl, otr, itr, itl, co, ci);  // top
    side(otr, obr, ibr, itr, co, ci);  // right
    side(obr, obl, ibl, ibr, co, ci);  // bottom
  }
  Vec2 ia, ib;
  ring(kBands, ia, ib);
  if (ib.x > ia.x && ib.y > ia.y) {
    EmitQuad(out, ia, ib, Vec2(0), Vec2(0), m, color, color);
    ++quads;
  }
  return quads;
}

int SpriteGeometry::Emit(DrawEmitter& out, const Sprite* sprite, Mode mode, Vec2 rmin, Vec2 rsize, float borderScale,
                         const Mat4& m, const Vec4& color, bool flipX, bool flipY, const Vec4* clip) {
  Vec2 uv0 = sprite ? sprite->UvMin() : Vec2(0), uv1 = sprite ? sprite->UvMax() : Vec2(1);
  if (flipX) std::swap(uv0.x, uv1.x);
  if (flipY) std::swap(uv0.y, uv1.y);
  if (rsize.x <= 0 || rsize.y <= 0) return 0;
  if (!sprite || mode == Mode::Simple) {
    return EmitQuad(out, rmin, rmin + rsize, uv0, uv1, m, color, clip) ? 1 : 0;
  }
  const Vec4 bpx = sprite->Border();  // left, bottom, right, top
  const Vec2 texel = (sprite->UvMax() - sprite->UvMin()) /
                     Vec2(std::max(1.0f, sprite->PixelRect().width), std::max(1.0f, sprite->PixelRect().height));
  // Flipping swaps uv0 and uv1, so the step per pixel must change sign for the borders to be
  // measured inwards. The lower bound avoids 0 / 0 when the range is empty.
  const Vec2 tex = (uv1 - uv0) / glm::max(Vec2(1e-9f), glm::abs(uv1 - uv0)) * glm::abs(texel);  // signed texel
  float px[4], ux[4], py[4], uy[4];
  Spans(rmin.x, rsize.x, bpx.x * borderScale, bpx.z * borderScale, uv0.x, uv1.x, bpx.x * tex.x, bpx.z * tex.x, px, ux);
  Spans(rmin.y, rsize.y, bpx.y * borderScale, bpx.w * borderScale, uv0.y, uv1.y, bpx.y * tex.y, bpx.w * tex.y, py, uy);
  int quads = 0;
  const bool hasBorder = bpx != Vec4(0);
  // Natural size of the centre piece, for tiling.
  const Vec2 centre = Vec2(sprite->PixelRect().width - bpx.x - bpx.z, sprite->PixelRect().height - bpx.y - bpx.w) *
                      borderScale;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips collapsed pieces; without borders only the middle one remains.
      if (px[i + 1] - px[i] <= 1e-6f || py[j + 1] - py[j] <= 1e-6f) continue;
      // With borders, only the centre repeats and the edges stretch.
      const bool tileThis = mode == Mode::Tiled && (!hasBorder || (i == 1 && j == 1));
      if (!tileThis || centre.x <= 0 || centre.y <= 0) {
        quads += EmitQuad(out, {px[i], py[j]}, {px[i + 1], py[j + 1]}, {ux[i], uy[j]}, {ux[i + 1], uy[j + 1]}, m, color,
                          clip);
        continue;
      }
      // Whole tiles from the lower-left, the last row and column cut.
      const int nx = static_cast<int>(std::ceil((px[i + 1] - px[i]) / centre.x - 1e-4f));
      const int ny = static_cast<int>(std::ceil((py[j + 1] - py[j]) / centre.y - 1e-4f));
      const int limit = 4096;  // keeps a huge drawn size from flooding the frame
      for (int ty = 0; ty < ny && quads < limit; ++ty)
        for (int tx = 0; tx < nx && quads < limit; ++tx) {
          const float x0 = px[i] + tx * centre.x, y0 = py[j] + ty * centre.y;
          const float x1 = std::min(x0 + centre.x, px[i + 1]), y1 = std::min(y0 + centre.y, py[j + 1]);
          const float fx = (x1 - x0) / centre.x, fy = (y1 - y0) / centre.y;
          const Vec2 ua(ux[i], uy[j]);
          const Vec2 ub(ux[i] + (ux[i + 1] - ux[i]) * fx, uy[j] + (uy[j + 1] - uy[j]) * fy);
          quads += EmitQuad(out, {x0, y0}, {x1, y1}, ua, ub, m, color, clip);
        }
    }
  return quads;
}

}  // namespace engine
