#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/Harness.h"

using namespace engine;

namespace {

struct Pixel {
  int r, g, b;
};
Pixel At(const std::vector<uint8_t>& rgba, int w, int x, int yFromTop) {
  const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * w + x) * 4];
  return {p[0], p[1], p[2]};
}

// Steps a frame, draws it through GL and reads it back; false when it was
// not really drawn.
bool DrawAndRead(testing_support::Harness& harness, const Window& window, int w, int h, std::vector<uint8_t>& px) {
  harness.Frame();
  RenderSystem& rs = harness.Rt().GetSystem<RenderSystem>();
  rs.Render(w, h);
  return rs.HasGl() && window.ReadPixels(w, h, px);
}

// A green 8 x 8 px interface square in the screen's top-left corner.
void AddCornerSquare(Runtime& rt) {
  Object* ui = rt.CreateObject("Canvas");
  ui->AddComponent<Canvas>();
  Object* img = rt.CreateObject("Image", ui);
  auto& rect = UiRect::Of(*img);
  rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0, 1);
  rect.sizeDelta = Vec2(8, 8);
  img->AddComponent<Image>()->color = Color(0, 1, 0, 1);
}

// Draws through a real GL context without a display (desktop OpenGL, or
// OpenGL ES as phones and browsers have) and reads pixels back.
void DrawDepthTestedScene(bool es) {
  const int w = 64, h = 64;
  Window window;
  std::string error;
  if (!window.Create(w, h, "test", true, &error, es)) GTEST_SKIP() << "no offscreen GL: " << error;
  ASSERT_EQ(window.IsEs(), es);
  int dw = 0, dh = 0;
  window.DrawableSize(dw, dh);
  ASSERT_EQ(dw, w);

  testing_support::Harness harness;
  Runtime& rt = harness.Rt();
  Object* camObj = rt.CreateObject("Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = Color(0, 0, 0, 1);
  camObj->GetTransform().SetPosition(Vec3(0, 0, -10));
  auto box = [&](Vec3 pos, Color c) {
    Object* o = rt.CreateObject("Box");
    o->GetTransform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box(Vec3(2, 2, 0.5f));
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = Material::Create(c);
    r->material->lit = false;
  };
  // The blue box is added first but lies behind the red one.
  box(Vec3(0.5f, 0, 3), Color(0, 0, 1));
  box(Vec3(0, 0, 0), Color(1, 0, 0));
  // A half-transparent white sprite over the left edge, behind the red box's
  // front face on the right.
  Object* s = rt.CreateObject("Sprite");
  s->GetTransform().SetPosition(Vec3(-1, 0, -1));
  auto* sr = s->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(Texture::Create(100, 100), 100));
  sr->color = Color(1, 1, 1, 0.5f);
  AddCornerSquare(rt);

  std::vector<uint8_t> px;
  RenderSystem& rs = rt.GetSystem<RenderSystem>();
  ASSERT_TRUE(DrawAndRead(harness, window, w, h, px));

  // Screen: 4 x 4 units, 16 px per unit, centre at (32, 32).
  const Pixel centre = At(px, w, 34, 32);  // red box, with the blue hidden behind
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.b, 10);
  const Pixel blueOnly = At(px, w, 52, 32);  // x = 1.25: only the blue box
  EXPECT_GT(blueOnly.b, 240);
  EXPECT_LT(blueOnly.r, 10);
  const Pixel blended = At(px, w, 12, 32);  // x = -1.25: sprite over black
  EXPECT_NEAR(blended.r, 128, 8);
  EXPECT_NEAR(blended.g, 128, 8);
  const Pixel overRed = At(px, w, 20, 32);  // x = -0.75: sprite over red
  EXPECT_GT(overRed.r, 240);
  EXPECT_NEAR(overRed.g, 128, 8);
  const Pixel corner = At(px, w, 2, 2);  // top-left: the interface square
  EXPECT_GT(corner.g, 240);
  EXPECT_LT(corner.r, 10);
  const Pixel empty = At(px, w, 60, 60);
  EXPECT_LT(empty.r + empty.g + empty.b, 10);
  EXPECT_EQ(rs.Stats().drawCalls, 3);  // opaque boxes, the sprite, the interface
  rs.SetBackend(nullptr);              // frees GL objects while the context lives
}

TEST(GlBackend, DrawsDepthTestedMeshesBlendedSpritesAndTheInterface) { DrawDepthTestedScene(false); }
TEST(GlBackend, DrawsTheSameThroughOpenGlEs) { DrawDepthTestedScene(true); }

// A camera drawing into a part of the target leaves the rest as cleared,
// its opaque and blended things alike; the interface is drawn whole.
TEST(GlBackend, ACameraDrawsOnlyIntoItsDrawnRectangle) {
  const int w = 64, h = 64;
  Window window;
  std::string error;
  if (!window.Create(w, h, "test", true, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
  testing_support::Harness harness;
  Runtime& rt = harness.Rt();
  Object* camObj = rt.CreateObject("Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = Color(0, 0, 0, 1);
  camObj->GetTransform().SetPosition(Vec3(0, 0, -10));
  cam->drawnRect = Vec4(0, 0.25f, 1, 0.5f);  // rows 16..48 from the bottom
  Object* box = rt.CreateObject("Box");
  box->AddComponent<MeshFilter>()->mesh = Primitives::Box(Vec3(8, 8, 0.5f));
  auto* r = box->AddComponent<MeshRenderer>();
  r->material = Material::Create(Color(1, 0, 0));
  r->material->lit = false;
  Object* s = rt.CreateObject("Sprite");
  s->GetTransform().SetPosition(Vec3(0, 0, -1));
  auto* sr = s->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(Texture::Create(100, 100), 20));  // 5 x 5 units
  sr->color = Color(0, 0, 1, 0.5f);
  AddCornerSquare(rt);

  std::vector<uint8_t> px;
  ASSERT_TRUE(DrawAndRead(harness, window, w, h, px));
  for (int y : {20, 32, 44}) {  // from the top: inside the drawn rows
    const Pixel p = At(px, w, 32, y);
    EXPECT_NEAR(p.r, 128, 8) << y;
    EXPECT_NEAR(p.b, 128, 8) << y;
  }
  for (int y : {10, 15, 49, 60}) {  // outside them: the clear
    const Pixel p = At(px, w, 32, y);
    EXPECT_LT(p.r + p.g + p.b, 10) << y;
  }
  EXPECT_GT(At(px, w, 2, 2).g, 240);  // the interface, above the drawn rows
  harness.Rt().GetSystem<RenderSystem>().SetBackend(nullptr);
}

// A picture of one-texel black and white squares, three texels to a pixel:
// drawn from its full-size level it would show black or white pixels, from
// a smaller level (as the hardware's choice per pixel would be) grey ones.
TEST(GlBackend, AMinifiedTextureIsDrawnFromItsSmallerLevels) {
  const int w = 64, h = 64;
  Window window;
  std::string error;
  if (!window.Create(w, h, "test", true, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
  for (const bool orthographic : {true, false}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    testing_support::Harness harness;
    Runtime& rt = harness.Rt();
    Object* camObj = rt.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = orthographic;
    cam->orthographicSize = 2;  // 16 pixels per unit
    camObj->GetTransform().SetPosition(Vec3(0, 0, -10));
    auto checker = Texture::Create(192, 192);
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < 192; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
    checker->Apply();
    Object* s = rt.CreateObject("Sprite");
    s->AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(checker, 48));  // 4 units: the whole screen

    std::vector<uint8_t> px;
    ASSERT_TRUE(DrawAndRead(harness, window, w, h, px));
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{31, 30}, std::pair{30, 33}}) {
      const Pixel p = At(px, w, x, y);
      EXPECT_NEAR(p.r, 128, 24) << x << ", " << y;
    }
    rt.GetSystem<RenderSystem>().SetBackend(nullptr);
  }
}

// Drawn through GL at its own size and minified to its smaller levels, a
// picture in an atlas, beside a picture of another colour, shows the pixels
// it shows from a clamped texture of its own.
TEST(GlBackend, APictureInAnAtlasDrawsAsFromItsOwnTextureAtEveryLevelItsGutterKeeps) {
  const int w = 96, h = 64;
  Window window;
  std::string error;
  if (!window.Create(w, h, "test", true, &error)) GTEST_SKIP() << "no offscreen GL: " << error;
  // Opaque to its edges, with detail at every scale; its neighbour is green.
  auto own = Texture::Create(32, 32);
  own->wrap = Texture::Wrap::Clamp;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) own->SetPixel(x, y, Color((x % 3) / 2.0f, 0.1f, (y % 5) / 4.0f, 1));
  own->Apply();
  TextureAtlas atlas(128, 64, 8, "test");
  atlas.Add(*Texture::Create(24, 24, Color(0, 1, 0, 1)));
  const Sprite::Rect rect = atlas.Add(*own);
  atlas.Add(*Texture::Create(24, 24, Color(0, 1, 0, 1)));
  ASSERT_GT(rect.width, 0);
  // Shown 48, 16 and 8 pixels wide: levels 0, 1 and 2; shown 2 pixels wide
  // (level 4 of a texture of its own, past what the gutter keeps apart) it
  // samples the atlas's last level and none of its green neighbours.
  for (const float size : {48.0f, 16.0f, 8.0f, 2.0f}) {
    std::vector<uint8_t> shown[2];
    for (int k = 0; k < 2; ++k) {
      testing_support::Harness harness;
      Runtime& rt = harness.Rt();
      Object* camObj = rt.CreateObject("Camera");
      auto* cam = camObj->AddComponent<Camera>();
      cam->orthographicSize = h / 2.0f;  // one unit a pixel
      cam->backgroundColor = Color(0, 0, 0, 1);
      camObj->GetTransform().SetPosition(Vec3(0.3f, 0.2f, -10));
      auto sprite = k == 0 ? Sprite::Create(own, 32 / size) : std::make_shared<Sprite>(atlas.GetTexture(), rect, Vec2(0.5f), 32 / size);
      rt.CreateObject("Picture")->AddComponent<SpriteRenderer>()->SetSprite(sprite);
      harness.Frame();
      RenderSystem& rs = rt.GetSystem<RenderSystem>();
      rs.Render(w, h);
      ASSERT_TRUE(rs.HasGl() && window.ReadPixels(w, h, shown[k]));
      rs.SetBackend(nullptr);
    }
    if (size < 4) {
      int green = 0;
      for (size_t i = 1; i < shown[1].size(); i += 4) green = std::max<int>(green, shown[1][i]);
      EXPECT_LT(green, 40);
      continue;
    }
    int differ = 0;
    for (size_t i = 0; i < shown[0].size(); ++i) differ += std::abs(shown[0][i] - shown[1][i]) > 2;
    EXPECT_EQ(differ, 0) << "shown " << size << " pixels wide";
  }
}

}  // namespace
