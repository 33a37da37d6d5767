#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A picture whose every pixel differs from its neighbours.
std::shared_ptr<Texture> Gradient(int w, int h, float blue) {
  auto t = Texture::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color((x + 1.0f) / w, (y + 1.0f) / h, blue, (x + y) % 2 ? 1 : 0.5f));
  return t;
}

bool Same(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

TEST(TextureAtlas, PicturesKeepTheirPixelsOnTheGridAndAreMirroredIntoTheGutter) {
  constexpr int kGutter = 4;
  TextureAtlas atlas(64, 32, kGutter, "test");
  const Texture& tex = *atlas.GetTexture();
  const uint32_t version = tex.Version();
  const auto a = Gradient(5, 3, 0.2f), b = Gradient(7, 6, 0.9f), c = Gradient(30, 3, 0.5f);
  const Sprite::Rect ra = atlas.Add(*a), rb = atlas.Add(*b), rc = atlas.Add(*c);
  EXPECT_GT(tex.Version(), version);  // the GPU copy is refreshed
  for (const auto& [picture, r] : {std::pair{a, ra}, std::pair{b, rb}, std::pair{c, rc}}) {
    SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
    ASSERT_EQ(r.width, picture->Width());
    ASSERT_EQ(r.height, picture->Height());
    EXPECT_EQ(static_cast<int>(r.x) % kGutter, 0);
    EXPECT_EQ(static_cast<int>(r.y) % kGutter, 0);
    // Inside, the picture; around it, `kGutter` pixels of it mirrored at
    // its edges (and mirrored again where it is narrower than the gutter);
    // the later pictures did not paint over it.
    const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
    const auto mirrored = [](int i, int n) {
      while (i < 0 || i >= n) i = i < 0 ? -1 - i : 2 * n - 1 - i;
      return i;
    };
    for (int y = -kGutter; y < picture->Height() + kGutter; ++y)
      for (int x = -kGutter; x < picture->Width() + kGutter; ++x)
        ASSERT_TRUE(Same(tex.GetPixel(x0 + x, y0 + y),
                         picture->GetPixel(mirrored(x, picture->Width()), mirrored(y, picture->Height()))))
            << x << ", " << y;
  }
  // The third does not fit beside the second (64 wide): it starts a row
  // above the taller of the two.
  EXPECT_EQ(rc.x, kGutter);
  EXPECT_GE(rc.y, rb.y + rb.height + 2 * kGutter);
}

TEST(TextureAtlas, APictureWithoutRoomIsRefusedAndNothingChanges) {
  struct Case {
    const char* what;
    int w, h;
  } cases[] = {{"wider than the atlas with its gutters", 60, 4}, {"taller than the room left", 8, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextureAtlas atlas(64, 32, 4, "test");
    ASSERT_GT(atlas.Add(*Gradient(40, 8, 0)).width, 0);
    const std::vector<uint8_t> before = atlas.GetTexture()->Pixels();
    const uint32_t version = atlas.GetTexture()->Version();
    const Sprite::Rect r = atlas.Add(*Gradient(c.w, c.h, 1));
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(atlas.GetTexture()->Pixels(), before);
    EXPECT_EQ(atlas.GetTexture()->Version(), version);
    EXPECT_GT(atlas.Add(*Gradient(8, 8, 0)).width, 0);  // what fits still goes in
  }
}

// Particles and lines given a sprite show its rectangle of the texture.
TEST(TextureAtlas, ParticlesAndLinesShowTheirSpritesRectangle) {
  testing_support::Harness h;
  auto* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  auto tex = Texture::Create(64, 32);
  auto sprite = std::make_shared<Sprite>(tex, Sprite::Rect{16, 8, 32, 16});
  const Vec2 lo(0.25f, 0.25f), hi(0.75f, 0.75f);
  auto* ps = h.Rt().CreateObject("Effect")->AddComponent<ParticleSystem>();
  ps->settings.rateOverTime = 0;
  ps->settings.bursts = {{0, 3}};
  ps->SetSprite(sprite.get());
  auto* line = h.Rt().CreateObject("Line")->AddComponent<LineRenderer>();
  line->SetPositions({Vec3(0), Vec3(1, 0, 0), Vec3(2, 0, 1)});
  line->SetSprite(sprite.get());
  h.Frame();
  for (Renderer* r : std::initializer_list<Renderer*>{ps, line}) {
    DrawEmitter out;
    r->Emit(out, *cam);
    ASSERT_FALSE(out.Vertices().empty());
    ASSERT_EQ(out.Batches().front().texture, tex.get());
    Vec2 mn(1e9f), mx(-1e9f);
    for (const Vertex& v : out.Vertices()) mn = glm::min(mn, v.uv), mx = glm::max(mx, v.uv);
    EXPECT_NEAR(mn.x, lo.x, 1e-6f);
    EXPECT_NEAR(mn.y, lo.y, 1e-6f);
    EXPECT_NEAR(mx.x, hi.x, 1e-6f);
    EXPECT_NEAR(mx.y, hi.y, 1e-6f);
  }
  ps->SetSprite(nullptr);  // back to the whole of no texture
  EXPECT_EQ(ps->texture, nullptr);
  EXPECT_EQ(ps->uvRect, Vec4(0, 0, 1, 1));
}

}  // namespace
