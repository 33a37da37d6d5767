#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawEmitter.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Pixel coordinates straight through: an orthographic projection of a
// 400 x 400 target.
const Mat4 kPixels = glm::ortho(0.0f, 400.0f, 0.0f, 400.0f, -1.0f, 1.0f);
const Vec2 kViewport(400, 400);

// A square of `size` pixels at (x, y) showing the whole texture.
void Square(DrawEmitter& out, const Texture* t, RenderPass pass, float x, float y, float size, bool cullBack = false) {
  out.Use(t, pass, cullBack);
  const Vec3 p[4] = {{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0}, {x, y + size, 0}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  out.Quad(p, uv, Vec4(1));
}

// The triangles of each draw, by the first vertex of each, in drawing order.
std::vector<std::vector<uint32_t>> FirstVertices(const DrawOrder& order) {
  std::vector<std::vector<uint32_t>> out;
  for (const DrawOrder::Draw& d : order.Draws()) {
    out.emplace_back();
    for (uint32_t i = d.firstIndex; i < d.firstIndex + d.indexCount; i += 3)
      out.back().push_back(order.Indices()[i]);
  }
  return out;
}

TEST(DrawOrder, BlendedTrianglesMoveOnlyPastWhatTheyDoNotCover) {
  auto a = Texture::Create(64, 64), b = Texture::Create(64, 64);
  a->filter = b->filter = Texture::Filter::Point;  // one level: only the textures tell draws apart
  struct Case {
    const char* name;
    float secondA;  // where the second square of texture a lies
    size_t draws;
  };
  for (const Case& c : {Case{"apart: a a, then b", 60, 2}, Case{"over b: a, b, a", 10, 3}}) {
    SCOPED_TRACE(c.name);
    DrawEmitter list;
    Square(list, a.get(), RenderPass::Transparent, 0, 0, 20);
    Square(list, b.get(), RenderPass::Transparent, 15, 0, 20);
    Square(list, a.get(), RenderPass::Transparent, c.secondA, 0, 20);
    DrawOrder order;
    order.Build(list, kPixels, kViewport);
    ASSERT_EQ(order.Draws().size(), c.draws);
    EXPECT_EQ(order.Draws()[0].texture, a.get());
    EXPECT_EQ(order.Draws().back().texture, c.draws == 2 ? b.get() : a.get());
    std::vector<uint32_t> all(order.Indices());
    std::sort(all.begin(), all.end());
    std::vector<uint32_t> expected(list.Indices());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);  // every triangle drawn once
  }
}

TEST(DrawOrder, OpaqueTrianglesOfOneTextureGroupByMipLevel) {
  auto t = Texture::Create(128, 128);
  DrawEmitter list;
  // 128 texels over 128, 40, 128 and 40 pixels: levels 0, 2, 0, 2, overlapping.
  Square(list, t.get(), RenderPass::Opaque, 0, 0, 128);
  Square(list, t.get(), RenderPass::Opaque, 10, 10, 40);
  Square(list, t.get(), RenderPass::Opaque, 20, 20, 128);
  Square(list, t.get(), RenderPass::Opaque, 30, 30, 40);
  Square(list, t.get(), RenderPass::Transparent, 0, 0, 128);
  DrawOrder order;
  order.Build(list, kPixels, kViewport);
  ASSERT_EQ(order.Draws().size(), 3u);
  EXPECT_EQ(order.Draws()[0].level, 0);
  EXPECT_EQ(order.Draws()[1].level, 2);
  EXPECT_EQ(order.Draws()[2].pass, RenderPass::Transparent);  // the passes keep their order
  EXPECT_EQ(FirstVertices(order)[0], (std::vector<uint32_t>{0, 0, 8, 8}));
  EXPECT_EQ(FirstVertices(order)[1], (std::vector<uint32_t>{4, 4, 12, 12}));
}

TEST(DrawOrder, BlendedTrianglesOfTwoLevelsInEachOthersWaySampleBothPixelByPixel) {
  auto t = Texture::Create(128, 128);
  DrawEmitter list;
  Square(list, t.get(), RenderPass::Transparent, 0, 0, 128);   // level 0
  Square(list, t.get(), RenderPass::Transparent, 10, 10, 40);  // level 2, over it
  DrawOrder order;
  order.Build(list, kPixels, kViewport);
  ASSERT_EQ(order.Draws().size(), 1u);
  EXPECT_EQ(order.Draws()[0].level, DrawOrder::kAllLevels);
  EXPECT_EQ(FirstVertices(order)[0], (std::vector<uint32_t>{0, 0, 4, 4}));  // in their order
}

TEST(DrawOrder, CulledFacesTurnedAwayAreDroppedUnderAParallelView) {
  DrawEmitter list;
  Square(list, nullptr, RenderPass::Opaque, 0, 0, 20, true);
  // The same square wound clockwise: its back faces the camera.
  list.Use(nullptr, RenderPass::Opaque, true);
  const Vec3 p[4] = {{50, 0, 0}, {50, 20, 0}, {70, 20, 0}, {70, 0, 0}};
  const Vec2 uv[4] = {};
  list.Quad(p, uv, Vec4(1));
  Square(list, nullptr, RenderPass::Opaque, 80, 80, 10);  // open geometry, never culled
  DrawOrder order;
  order.Build(list, kPixels, kViewport);
  ASSERT_EQ(order.Draws().size(), 1u);
  EXPECT_FALSE(order.Draws()[0].cullBack);
  EXPECT_EQ(FirstVertices(order)[0], (std::vector<uint32_t>{0, 0, 8, 8}));
}

}  // namespace
