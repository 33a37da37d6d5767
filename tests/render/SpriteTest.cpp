#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// The distinct x (or y) coordinates of the emitted vertices, sorted.
std::vector<float> Edges(const DrawEmitter& e, int axis) {
  std::vector<float> v;
  for (const Vertex& x : e.Vertices()) {
    // Rounding to four decimals merges corners that differ only by float error and yields the same
    // float as a literal: 4.8000002 becomes 48000 / 10000 = 4.8f. The exact vector comparisons in
    // the tests depend on it.
    const float c = std::round(x.position[axis] * 1e4f) / 1e4f;
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  std::sort(v.begin(), v.end());
  return v;
}

TEST(Sprite, NaturalSizeIsThePixelRectangleOverPixelsPerUnit) {
  auto tex = Texture::Create(256, 128);
  struct Case {
    Sprite::Rect rect;
    float ppu;
    Vec2 size;
  } cases[] = {{{0, 0, 256, 128}, 100, {2.56f, 1.28f}}, {{32, 16, 64, 96}, 32, {2, 3}}, {{0, 0, 77, 134.5f}, 77, {1, 134.5f / 77}}};
  for (const Case& c : cases) {
    Sprite s(tex, c.rect, Vec2(0.5f), c.ppu);
    EXPECT_NEAR(s.NaturalSize().x, c.size.x, 1e-5f);
    EXPECT_NEAR(s.NaturalSize().y, c.size.y, 1e-5f);
  }
  Sprite part(tex, {32, 16, 64, 96});
  // u runs from 32 / 256 = 0.125 to (32 + 64) / 256 = 0.375, v from 16 / 128 = 0.125 to (16 + 96)
  // / 128 = 0.875. These are exact in binary, so no tolerance is needed.
  EXPECT_EQ(part.UvMin(), Vec2(0.125f, 0.125f));
  EXPECT_EQ(part.UvMax(), Vec2(0.375f, 0.875f));
}

TEST(SpriteGeometry, SlicedKeepsBordersAndStretchesTheMiddle) {
  // 100 px texture, 20 px borders, 100 px per unit: borders are 0.2 units.
  auto sprite = Sprite::Create(Texture::Create(100, 100), 100, Vec4(20, 20, 20, 20));
  DrawEmitter e;
  e.Use(nullptr, RenderPass::Transparent);
  const int quads = SpriteGeometry::Emit(e, sprite.get(), SpriteGeometry::Mode::Sliced, Vec2(0), Vec2(5, 1.75f), 0.01f,
                                         Mat4(1), Vec4(1));
  EXPECT_EQ(quads, 9);
  // The far cuts are measured from the far side: 5 - 0.2 = 4.8 across and 1.75 - 0.2 = 1.55 up.
  // Three spans each way make the nine quads.
  EXPECT_EQ(Edges(e, 0), (std::vector<float>{0, 0.2f, 4.8f, 5}));
  EXPECT_EQ(Edges(e, 1), (std::vector<float>{0, 0.2f, 1.55f, 1.75f}));
  // The border pieces show the sprite's border pixels: u 0..0.2 on the left.
  for (const Vertex& v : e.Vertices()) {
    if (std::abs(v.position.x - 0.2f) < 1e-5f) {
      EXPECT_NEAR(v.uv.x, 0.2f, 1e-5f);
    }
    if (std::abs(v.position.x - 4.8f) < 1e-5f) {
      EXPECT_NEAR(v.uv.x, 0.8f, 1e-5f);
    }
  }
}

TEST(SpriteGeometry, SlicedBordersShrinkWhenTheSizeIsSmallerThanThem) {
  auto sprite = Sprite::Create(Texture::Create(100, 100), 100, Vec4(20, 20, 20, 20));
  DrawEmitter e;
  // Both inner cuts land on 0.1 and Edges merges them, hence three values instead of four.
  SpriteGeometry::Emit(e, sprite.get(), SpriteGeometry::Mode::Sliced, Vec2(0), Vec2(0.2f, 1), 0.01f, Mat4(1), Vec4(1));
  // 0.4 of borders in 0.2 of width: both halve, nothing is left between.
  EXPECT_EQ(Edges(e, 0), (std::vector<float>{0, 0.1f, 0.2f}));
}

// How many of the emitted triangles cover `p` (x, y), and the alpha they
// interpolate there (the last one's).
int CoverAt(const DrawEmitter& e, Vec2 p, float& alpha) {
  int n = 0;
  const auto& v = e.Vertices();
  const auto& idx = e.Indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    const Vec2 pa(a.position), pb(b.position), pc(c.position);
    const float d = (pb.y - pc.y) * (pa.x - pc.x) + (pc.x - pb.x) * (pa.y - pc.y);
    if (std::abs(d) < 1e-12f) continue;
    const float wa = ((pb.y - pc.y) * (p.x - pc.x) + (pc.x - pb.x) * (p.y - pc.y)) / d;
    const float wb = ((pc.y - pa.y) * (p.x - pc.x) + (pa.x - pc.x) * (p.y - pc.y)) / d;
    const float wc = 1 - wa - wb;
    if (wa < 0 || wb < 0 || wc < 0) continue;
    ++n;
    alpha = wa * a.color.w + wb * b.color.w + wc * c.color.w;
  }
  return n;
}

TEST(SpriteGeometry, ShadeFadesLinearlyAcrossTheBordersAndCoversEachPointOnce) {
  // A 4 x 2 rectangle, borders 1 on the left and right, 0.5 below and above.
  DrawEmitter e;
  e.Use(nullptr, RenderPass::Transparent);
  SpriteGeometry::EmitShade(e, Vec2(0), Vec2(4, 2), Vec4(1, 0.5f, 1, 0.5f), Mat4(1), Vec4(0, 0, 0, 0.5f));
  struct Case {
    Vec2 p;
    float inside;  // how far into the fade: 0 at the edge, 1 past the border
  } cases[] = {
      {{2.2f, 1.2f}, 1},     {{1.5f, 0.8f}, 1},   // the middle
      {{0.55f, 1}, 0.55f},   {{0.3f, 1}, 0.3f},   {{3.9f, 1}, 0.1f},  // left and right borders
      {{2, 0.28f}, 0.56f},   {{2, 1.9f}, 0.2f},   // bottom and top borders
      {{0.5f, 0.1f}, 0.2f}, {{0.1f, 0.4f}, 0.1f}, {{3.7f, 1.8f}, 0.3f},  // corners: the nearer edge
      {{0.02f, 0.02f}, 0.02f},
  };
  for (const Case& c : cases) {
    float alpha = -1;
    EXPECT_EQ(CoverAt(e, c.p, alpha), 1) << c.p.x << ", " << c.p.y;
    EXPECT_NEAR(alpha, 0.5f * c.inside, 1e-4f) << c.p.x << ", " << c.p.y;
  }
  float alpha = -1;
  EXPECT_EQ(CoverAt(e, Vec2(4.01f, 1), alpha), 0);
  for (const Vertex& v : e.Vertices()) EXPECT_EQ(Vec3(v.color), Vec3(0));

  // Borders that do not fit shrink evenly, as sliced ones do: the middle of
  // a 1-wide rectangle with borders of 1 each is where both fades end.
  DrawEmitter small;
  SpriteGeometry::EmitShade(small, Vec2(0), Vec2(1, 4), Vec4(1, 1, 1, 1), Mat4(1), Vec4(1));
  EXPECT_EQ(CoverAt(small, Vec2(0.45f, 2.1f), alpha), 1);
  EXPECT_NEAR(alpha, 0.9f, 1e-4f);
  EXPECT_EQ(CoverAt(small, Vec2(0.3f, 2.1f), alpha), 1);
  EXPECT_NEAR(alpha, 0.6f, 1e-4f);
}

TEST(SpriteGeometry, TiledRepeatsWholeTilesAndCutsTheLast) {
  auto sprite = Sprite::Create(Texture::Create(100, 100), 100);
  DrawEmitter e;
  const int quads =
      SpriteGeometry::Emit(e, sprite.get(), SpriteGeometry::Mode::Tiled, Vec2(0), Vec2(2.5f, 1), 0.01f, Mat4(1), Vec4(1));
  EXPECT_EQ(quads, 3);
  EXPECT_EQ(Edges(e, 0), (std::vector<float>{0, 1, 2, 2.5f}));
  // The cut tile shows half of the picture.
  float maxU = 0;
  // Edges lie at 0, 1, 2 and 2.5, so the threshold 2.4 picks just the right side of the cut tile.
  for (const Vertex& v : e.Vertices())
    if (v.position.x > 2.4f) maxU = std::max(maxU, v.uv.x);
  EXPECT_NEAR(maxU, 0.5f, 1e-5f);
}

TEST(SpriteRenderer, DrawnSizeByModeAndPivot) {
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  auto sprite = Sprite::Create(Texture::Create(64, 128), 64, Vec4(8, 8, 8, 8), Vec2(0.5f, 0));
  auto* r = h.Rt().CreateObject("Wall")->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite);
  EXPECT_EQ(r->Size(), Vec2(1, 2));  // starts at the natural size
  // The size is kept although simple mode ignores it, and takes effect once the mode is Sliced.
  r->SetSize(Vec2(5, 1.75f));
  EXPECT_EQ(r->Size(), Vec2(1, 2)) << "simple mode draws the natural size";
  r->drawMode = SpriteRenderer::DrawMode::Sliced;
  EXPECT_EQ(r->Size(), Vec2(5, 1.75f));
  r->GameObject().GetTransform().SetPosition(Vec3(10, 0, 0));
  DrawEmitter e;
  // The left edge is the position less the pivot's share of the width: 10 - 0.5 * 5 = 7.5.
  r->Emit(e, *cam);
  // Pivot at the bottom centre: x spans 7.5..12.5, y 0..1.75.
  EXPECT_EQ(Edges(e, 0).front(), 7.5f);
  EXPECT_EQ(Edges(e, 0).back(), 12.5f);
  EXPECT_EQ(Edges(e, 1).front(), 0);
  EXPECT_EQ(Edges(e, 1).back(), 1.75f);
  // A zero drawn size (a grass patch with no size) draws nothing.
  r->SetSize(Vec2(0));
  // A new emitter is needed because the first still holds the wall's vertices.
  DrawEmitter none;
  r->Emit(none, *cam);
  EXPECT_TRUE(none.Vertices().empty());
}

TEST(SpriteRenderer, ShadeModeSamplesNoPictureAndIsAlwaysBlended) {
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  auto* r = h.Rt().CreateObject("Shadow")->AddComponent<SpriteRenderer>();
  r->SetSprite(Sprite::Create(Texture::Create(64, 64), 64, Vec4(16, 16, 16, 16)));
  r->drawMode = SpriteRenderer::DrawMode::Shade;
  r->SetSize(Vec2(3, 1));
  r->opaque = true;  // a fade is never opaque
  EXPECT_TRUE(r->IsTransparent());
  EXPECT_EQ(r->MainTexture(), nullptr);
  DrawEmitter e;
  r->Emit(e, *cam);
  ASSERT_EQ(e.Batches().size(), 1u);
  EXPECT_EQ(e.Batches()[0].texture, nullptr);
  EXPECT_EQ(e.Batches()[0].pass, RenderPass::Transparent);
  // The borders at their natural size (16 px at 64 per unit).
  EXPECT_EQ(Edges(e, 0).front(), -1.5f);
  EXPECT_NEAR(Edges(e, 0)[1], -1.25f, 1e-4f);
}

TEST(SpriteRenderer, ColourAndAlphaReachTheVertices) {
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  auto* r = h.Rt().CreateObject("Shadow")->AddComponent<SpriteRenderer>();
  r->SetSprite(Sprite::Create(Texture::Create(8, 8)));
  r->color = Color(0, 0, 0, 0.31372f);
  DrawEmitter e;
  r->Emit(e, *cam);
  ASSERT_FALSE(e.Vertices().empty());
  for (const Vertex& v : e.Vertices()) EXPECT_EQ(v.color, Vec4(0, 0, 0, 0.31372f));
  r->color.a = 0;
  DrawEmitter none;
  r->Emit(none, *cam);
  EXPECT_TRUE(none.Vertices().empty());
}

}  // namespace
