/*
 * Builds small scenes in code, renders them and checks what came out. Most tests go through one
 * path: a scene with one camera is filled with sprites, meshes or interface objects, Render
 * collects them into draw lists, and the test reads the counters of Stats() or the batches and
 * vertices of the last world or overlay list. Those results describe the latest Render, so a test
 * that compares two renders has to keep what it needs from the first. The line test skips the
 * render system and has the line emit its vertices straight into a DrawEmitter.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// A running harness with one camera, 10 units up and pitched 50 degrees down towards +z, so its
// view axis meets the floor near z = 0.4. Depth therefore grows with z along the floor: a point at
// z = 10 is farther from the camera than one at z = 0, which the sorting tests rely on. The
// harness is declared before the camera pointer because the constructor already creates objects
// through it.
struct Scene {
  testing_support::Harness h;
  Camera* cam = nullptr;
  Scene() {
    Object* c = h.Rt().CreateObject("Camera");
    c->GetTransform().SetPosition(Vec3(0, 10, -8));
    c->GetTransform().SetRotation(math::Euler(50, 0, 0));
    cam = c->AddComponent<Camera>();
  }
  RenderSystem& Rs() { return h.Rt().GetSystem<RenderSystem>(); }
  // The renderer is returned so that a test can still change it before the next Render; no frame
  // has to be stepped in between.
  SpriteRenderer* AddSprite(const std::shared_ptr<Sprite>& s, Vec3 pos, int layer = sorting::Default, int order = 0) {
    Object* o = h.Rt().CreateObject("Sprite");
    o->GetTransform().SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(s);
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
  }
  MeshRenderer* AddMesh(const std::shared_ptr<Material>& m, Vec3 pos) {
    Object* o = h.Rt().CreateObject("Mesh");
    o->GetTransform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->mesh = Primitives::Box();
    auto* r = o->AddComponent<MeshRenderer>();
    r->material = m;
    return r;
  }
};

// Each call creates a texture of its own, so sprites from two calls differ in texture and land in
// different batches. A test that wants sprites to batch together shares one result, as the
// headless test does.
std::shared_ptr<Sprite> MakeSprite(int w = 64, int h = 64, float ppu = 100, Vec4 border = Vec4(0)) {
  return Sprite::Create(Texture::Create(w, h), ppu, border);
}

TEST(RenderSystem, HeadlessRunsUseTheNullBackEndAndCountTheWork) {
  Scene s;
  auto sprite = MakeSprite();
  for (int i = 0; i < 5; ++i) s.AddSprite(sprite, Vec3(i, 0, i));
  auto mat = Material::Create();
  for (int i = 0; i < 4; ++i) s.AddMesh(mat, Vec3(-i, 0, 0));
  s.h.Frame();
  s.Rs().Render(540, 960);
  EXPECT_FALSE(s.Rs().HasGl());
  const RenderStats& st = s.Rs().Stats();
  EXPECT_EQ(st.cameras, 1);
  EXPECT_EQ(st.renderers, 9);
  // Meshes of one material make one batch, sprites of one texture another.
  EXPECT_EQ(st.drawCalls, 2);
  // A box has 12 triangles and a sprite 2, so 4 boxes and 5 sprites give 48 + 10 = 58.
  EXPECT_EQ(st.triangles, 4 * 12 + 5 * 2);
}

TEST(RenderSystem, HiddenInactiveAndCulledRenderersDrawNothing) {
  Scene s;
  auto sprite = MakeSprite();
  auto* shown = s.AddSprite(sprite, Vec3(0));
  s.AddSprite(sprite, Vec3(1, 0, 0))->visible = false;
  s.AddSprite(sprite, Vec3(2, 0, 0))->GameObject().SetActive(false);
  auto* other = s.AddSprite(sprite, Vec3(3, 0, 0));
  other->GameObject().SetLayer(5);
  // Clears bit 5 and keeps all the others, so the camera skips layer 5 alone. Of the four sprites
  // one is hidden, one inactive and one masked out, which leaves a count of 1.
  s.cam->cullingMask = ~(1u << 5);
  s.Rs().Render(540, 960);
  EXPECT_EQ(s.Rs().Stats().renderers, 1);
  shown->GameObject().SetActive(false);
  s.Rs().Render(540, 960);
  EXPECT_EQ(s.Rs().Stats().renderers, 0);
  EXPECT_EQ(s.Rs().Stats().drawCalls, 0);
}

// The cases are added out of order and chosen so that a weaker key would give another result. The
// floor has order 99 and the nearest z, yet draws first because its layer decides; "ordered" is
// the farthest at z = 20, yet follows "near" because order 1 beats depth.
TEST(RenderSystem, TransparentThingsDrawByLayerThenOrderThenFarthestFirst) {
  Scene s;
  struct Case {
    const char* name;
    int layer, order;
    float z;
  } cases[] = {
      {"marker", sorting::Marker, 0, 0}, {"near", sorting::Default, 0, 0}, {"far", sorting::Default, 0, 10},
      {"cone", sorting::Cone, 0, 0},     {"shadow", sorting::Shadow, 5, 0}, {"floor", sorting::Floor, 99, -5},
      {"ordered", sorting::Default, 1, 20},
  };
  // Texture pointers serve as name tags: every sprite has its own texture, so a batch's texture
  // tells which case it drew.
  std::vector<std::pair<const Texture*, std::string>> textures;
  for (const Case& c : cases) {
    auto sp = MakeSprite();
    textures.push_back({sp->GetTexture().get(), c.name});
    s.AddSprite(sp, Vec3(0, 0, c.z), c.layer, c.order);
  }
  s.Rs().Render(540, 960);
  std::vector<std::string> drawn;
  for (const DrawBatch& b : s.Rs().LastWorldList().Batches())
    for (auto& [t, n] : textures)
      if (t == b.texture) drawn.push_back(n);
  const std::vector<std::string> want{"floor", "shadow", "cone", "far", "near", "ordered", "marker"};
  EXPECT_EQ(drawn, want);
}

TEST(RenderSystem, OpaqueMeshesComeFirstAndWriteDepth) {
  Scene s;
  s.AddSprite(MakeSprite(), Vec3(0), sorting::Floor);
  // Alpha 0.5 is what sends this mesh to the transparent pass. The solid mesh is added last, so
  // adding order cannot explain its coming first.
  auto glass = Material::Create(Color(1, 1, 1, 0.5f));
  s.AddMesh(glass, Vec3(0));
  s.AddMesh(Material::Create(), Vec3(1, 0, 0));
  s.Rs().Render(540, 960);
  const auto& b = s.Rs().LastWorldList().Batches();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].pass, RenderPass::Opaque);
  EXPECT_EQ(b[1].pass, RenderPass::Transparent);  // the floor sprite
  EXPECT_EQ(b[2].pass, RenderPass::Transparent);  // the see-through mesh, default layer
}

// An opaque sprite of a full-colour tint draws with the opaque things, and
// the opaque texture group with the nearest member draws first.
TEST(RenderSystem, OpaqueSpritesDrawUnblendedAndNearestTextureFirst) {
  // A sprite counts as opaque when both the flag and full alpha are there; the second and third
  // cases each take one of them away.
  struct Case {
    const char* name;
    bool opaque;
    float alpha;
    bool drawnOpaque;
  };
  const Case cases[] = {
      {"opaque", true, 1, true},
      {"opaque, faded", true, 0.5f, false},
      {"plain", false, 1, false},
  };
  for (const Case& c : cases) {
    Scene s;
    auto floorTexture = Texture::Create(8, 8);
    auto floorMaterial = Material::Create(Color(1, 1, 1), floorTexture);
    // Added before the sprite, so in the opaque case the sprite can come first by its nearness
    // alone: along the view it is about 14 units away, the mesh about 17.
    s.AddMesh(floorMaterial, Vec3(0, -1, 6));  // farther than the sprite
    auto wall = MakeSprite();
    SpriteRenderer* r = s.AddSprite(wall, Vec3(0, 0, 2), sorting::Default);
    r->opaque = c.opaque;
    r->color.a = c.alpha;
    s.Rs().Render(540, 960);
    const auto& b = s.Rs().LastWorldList().Batches();
    ASSERT_EQ(b.size(), 2u) << c.name;
    const DrawBatch& first = b[0];
    const DrawBatch& second = b[1];
    if (c.drawnOpaque) {
      EXPECT_EQ(first.texture, wall->GetTexture().get()) << c.name;
      EXPECT_EQ(first.pass, RenderPass::Opaque) << c.name;
      EXPECT_EQ(second.texture, floorTexture.get()) << c.name;
    } else {
      EXPECT_EQ(first.texture, floorTexture.get()) << c.name;
      EXPECT_EQ(second.pass, RenderPass::Transparent) << c.name;
    }
  }
}

// Drawn opaque, a sprite comes nearer the camera along the view only: its
// place on the screen stays.
TEST(RenderSystem, OpaqueSpritesComeSlightlyNearerAlongTheView) {
  Scene s;
  SpriteRenderer* r = s.AddSprite(MakeSprite(), Vec3(1, 0, 2));
  s.Rs().Render(540, 960);
  // Copied, not referenced, because the second Render refills the list and the two sets of
  // vertices would otherwise be the same.
  const std::vector<Vertex> blended = s.Rs().LastWorldList().Vertices();
  r->opaque = true;
  s.Rs().Render(540, 960);
  const std::vector<Vertex>& opaque = s.Rs().LastWorldList().Vertices();
  ASSERT_EQ(blended.size(), opaque.size());
  const Vec3 fwd = s.cam->GetTransform().Forward();
  for (size_t i = 0; i < opaque.size(); ++i) {
    const Vec3 a = s.cam->WorldToScreenPoint(blended[i].position), b = s.cam->WorldToScreenPoint(opaque[i].position);
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    // The dot product with the view direction measures how far a vertex moved towards the camera;
    // a positive result means the opaque one is nearer.
    EXPECT_NEAR(glm::dot(blended[i].position - opaque[i].position, fwd), SpriteRenderer::kOpaqueDepthPull, 1e-5f);
  }
}

TEST(RenderSystem, OnlyClosedUnmirroredOpaqueMeshesSkipTheirBackFaces) {
  // Culling needs a closed mesh, since an open one can show its back faces, and a scale that keeps
  // the winding. Scale (-1, 1, 1) has the product -1 and turns the triangles round, so culling
  // would drop the outer faces; (2, 3, 2) has the product 12 and keeps them.
  struct Case {
    const char* name;
    bool closed;
    Vec3 scale;
    bool culled;
  };
  const Case cases[] = {
      {"closed", true, Vec3(1), true},
      {"open", false, Vec3(1), false},
      {"closed, mirrored", true, Vec3(-1, 1, 1), false},
      {"closed, scaled", true, Vec3(2, 3, 2), true},
  };
  for (const Case& c : cases) {
    Scene s;
    MeshRenderer* r = s.AddMesh(Material::Create(), Vec3(0));
    auto mesh = Primitives::Box();
    mesh->closed = c.closed;
    r->GameObject().GetComponent<MeshFilter>()->mesh = mesh;
    r->GetTransform().SetLocalScale(c.scale);
    s.Rs().Render(540, 960);
    const auto& b = s.Rs().LastWorldList().Batches();
    ASSERT_EQ(b.size(), 1u) << c.name;
    EXPECT_EQ(b[0].cullBack, c.culled) << c.name;
  }
  // A closed and an open mesh of one texture draw as two batches.
  Scene s;
  auto m = Material::Create();
  s.AddMesh(m, Vec3(0));
  MeshRenderer* open = s.AddMesh(m, Vec3(2, 0, 0));
  // Still a box in shape and sharing the material, so the closed flag is the one thing that can
  // split the batch.
  auto quad = Primitives::Box();
  quad->closed = false;
  open->GameObject().GetComponent<MeshFilter>()->mesh = quad;
  s.Rs().Render(540, 960);
  const auto& b = s.Rs().LastWorldList().Batches();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(b[0].cullBack, b[1].cullBack);
}

TEST(RenderSystem, ScreenCanvasesDrawAfterTheWorldInPixels) {
  Scene s;
  Object* ui = s.h.Rt().CreateObject("Canvas");
  ui->AddComponent<Canvas>();
  Object* img = s.h.Rt().CreateObject("Image", ui);
  auto& r = UiRect::Of(*img);
  // Anchors and pivot at (0, 0) pin the rectangle's lower left corner to the screen's origin, so
  // its corners must be exactly (0, 0) and (100, 50) in pixels.
  r.anchorMin = r.anchorMax = Vec2(0, 0), r.pivot = Vec2(0, 0), r.sizeDelta = Vec2(100, 50);
  img->AddComponent<Image>();
  s.Rs().Render(540, 960);
  EXPECT_EQ(s.Rs().Stats().uiGraphics, 1);
  EXPECT_EQ(s.Rs().Stats().drawCalls, 1);
  const auto& v = s.Rs().LastOverlayList().Vertices();
  ASSERT_EQ(v.size(), 4u);
  // The bounds start inside out, so the first vertex replaces both.
  Vec2 mn(1e9f), mx(-1e9f);
  for (const Vertex& x : v) mn = glm::min(mn, Vec2(x.position)), mx = glm::max(mx, Vec2(x.position));
  EXPECT_EQ(mn, Vec2(0, 0));
  EXPECT_EQ(mx, Vec2(100, 50));
}

TEST(RenderSystem, DestroyedRenderersLeaveTheLists) {
  Scene s;
  auto* a = s.AddSprite(MakeSprite(), Vec3(0));
  auto* b = s.AddSprite(MakeSprite(), Vec3(1, 0, 0));
  s.h.Rt().Destroy(&a->GameObject());
  // A frame is stepped between the destroy and the render, so the check covers objects gone after
  // a frame, not a render straight after Destroy.
  s.h.Frame();
  s.Rs().Render(540, 960);
  EXPECT_EQ(s.Rs().Stats().renderers, 1);
  s.h.Rt().Destroy(&b->GameObject());
  s.h.Rt().Destroy(&s.cam->GameObject());
  s.h.Frame();
  s.Rs().Render(540, 960);
  EXPECT_EQ(s.Rs().Stats().cameras, 0);
  EXPECT_EQ(s.Rs().Stats().renderers, 0);
}

TEST(RenderSystem, ALineKeepsItsWidthAlongEveryLegThroughItsCorners) {
  // A route on the floor seen from straight above, turning right, left and
  // right again; each leg's ribbon must keep its width from end to end.
  testing_support::Harness h;
  Object* c = h.Rt().CreateObject("Camera");
  c->GetTransform().SetPositionAndRotation(Vec3(0, 20, 0), math::Euler(90, 0, 0));
  auto* cam = c->AddComponent<Camera>();
  auto* line = h.Rt().CreateObject("Line")->AddComponent<LineRenderer>();
  const std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(0, 0, 2), Vec3(2, 0, 2), Vec3(3, 0, 4), Vec3(5, 0, 3)};
  line->SetPositions(points);
  line->startWidth = line->endWidth = 0.2f;
  DrawEmitter out;
  line->Emit(out, *cam);
  const auto& v = out.Vertices();
  // Two vertices per point: neighbouring legs share the pair at their corner, so point i owns
  // vertices 2i and 2i + 1.
  ASSERT_EQ(v.size(), points.size() * 2);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 leg = math::Normalized(points[i + 1] - points[i]);
    // Each end's pair of vertices spans the full width across the leg, on
    // the same sides at both ends (no twisted quad).
    const Vec3 across0 = v[2 * i + 1].position - v[2 * i].position;
    const Vec3 across1 = v[2 * i + 3].position - v[2 * i + 2].position;
    const Vec3 normal = glm::cross(Vec3(0, 1, 0), leg);
    SCOPED_TRACE("leg " + std::to_string(i));
    // The pair at a corner lies aslant and is longer than the ribbon is wide, so its part across
    // the leg is measured, not its length. At the first right-angle turn the pair is about 0.28
    // long and still spans 0.2 across both legs.
    EXPECT_NEAR(std::abs(glm::dot(across0, normal)), 0.2f, 0.01f);
    EXPECT_NEAR(std::abs(glm::dot(across1, normal)), 0.2f, 0.01f);
    EXPECT_GT(glm::dot(across0, normal) * glm::dot(across1, normal), 0);
  }
  // Turning back on itself the ribbon stays finite, at most twice as wide.
  line->SetPositions({Vec3(0, 0, 0), Vec3(0, 0, 2), Vec3(0, 0, 0.5f)});
  // Empties the emitter, so that the loop below sees the folded line's vertices and not the
  // earlier route's.
  out.Clear();
  line->Emit(out, *cam);
  // At a full reversal a slanted corner pair would grow without limit. The bounds are the width
  // 0.2 and its double 0.4, with 0.01 to spare; a NaN width fails both comparisons.
  for (size_t i = 0; i < out.Vertices().size(); i += 2) {
    const float width = glm::length(out.Vertices()[i + 1].position - out.Vertices()[i].position);
    EXPECT_GT(width, 0.19f);
    EXPECT_LE(width, 0.41f);
  }
}

}  // namespace
