/*
 * Covers the data that drawing starts from: meshes built by hand or from primitives, materials and
 * their copies, and textures. One test joins them by calling MeshRenderer::Emit on a DrawEmitter
 * directly, which gives the final vertices without a render pass. Calls that get bad input are
 * expected to report failure and leave the earlier state as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"

using namespace engine;

namespace {

TEST(Mesh, BuiltAtRunTimeStaysReadableWithNormals) {
  auto m = Mesh::Create("ground");
  // The floor quad order: (0,0) (0,1) (1,0) (1,1) in uv, two triangles.
  m->SetVertices({{0, 0, 0}, {0, 0, 2}, {3, 0, 0}, {3, 0, 2}});
  m->SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  // The winding decides which way the normals point: (v1 - v0) x (v2 - v0) = (0, 0, 2) x (3, 0, 0)
  // = (0, 6, 0), so the first triangle faces up, and the second does too. Reversing the order
  // would turn the normals down.
  ASSERT_TRUE(m->SetTriangles({0, 1, 2, 2, 1, 3}));
  m->RecalculateNormals();
  m->UploadMeshData();
  ASSERT_EQ(m->Normals().size(), 4u);
  for (const Vec3& n : m->Normals()) {
    EXPECT_NEAR(n.x, 0, 1e-6f);
    EXPECT_NEAR(n.y, 1, 1e-6f);
    EXPECT_NEAR(n.z, 0, 1e-6f);
  }
  EXPECT_EQ(m->Vertices().size(), 4u);
  EXPECT_EQ(m->BoundsMax(), Vec3(3, 0, 2));
  // Bad triangles are refused and the old ones kept.
  EXPECT_FALSE(m->SetTriangles({0, 1, 9}));
  // Two indices do not make a whole triangle; the call before fails because index 9 lies beyond
  // the four vertices.
  EXPECT_FALSE(m->SetTriangles({0, 1}));
  EXPECT_EQ(m->Triangles().size(), 6u);
}

// Compares the bounds of each shape with its nominal size. The capsule and the cone pass true as
// their last argument and stand on y = 0, so the capsule spans 0 to 1.3, while the cylinder is
// centred and spans -1 to 1.
TEST(Primitives, ShapesAreClosedAndSized) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 min, max;
  } cases[] = {
      {"box", Primitives::Box(Vec3(1, 2, 3)), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
      {"capsule on ground", Primitives::Capsule(0.35f, 1.3f, 12, 4, true), {-0.35f, 0, -0.35f}, {0.35f, 1.3f, 0.35f}},
      {"sphere", Primitives::Sphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", Primitives::Cylinder(0.5f, 2), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cone", Primitives::Cone(0.5f, 1, 12, true), {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", Primitives::Plane(4, 2), {-2, 0, -1}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    const Mesh& m = *c.mesh;
    ASSERT_FALSE(m.Triangles().empty()) << c.name;
    EXPECT_EQ(m.Normals().size(), m.Vertices().size()) << c.name;
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(m.BoundsMin()[a], c.min[a], 1e-4f) << c.name;
      EXPECT_NEAR(m.BoundsMax()[a], c.max[a], 1e-4f) << c.name;
    }
    for (const Vec3& n : m.Normals()) EXPECT_NEAR(glm::length(n), 1, 1e-4f) << c.name;
  }
}

TEST(Material, CopiesAreIndependent) {
  auto tex = Texture::Create(4, 4);
  auto original = Material::Create(Color(1, 0, 0), tex);
  original->mainTextureScale = Vec2(2, 3);
  auto a = original->Copy(), b = original->Copy();
  // One copy changes its scale and the other its offset, so a value shared between the copies or
  // with the original would show up in the checks below.
  EXPECT_TRUE(a->SetTextureScale("_MainTex", Vec2(5, 6.5f)));
  EXPECT_TRUE(b->SetTextureOffset("_MainTex", Vec2(0.25f, 0)));
  EXPECT_EQ(a->GetTextureScale("_MainTex"), Vec2(5, 6.5f));
  EXPECT_EQ(b->GetTextureScale("_MainTex"), Vec2(2, 3));
  EXPECT_EQ(original->mainTextureScale, Vec2(2, 3));
  EXPECT_EQ(original->mainTextureOffset, Vec2(0));
  EXPECT_EQ(a->mainTexture, tex);  // the texture is shared
  // The capture has to exist before the call that logs the warning.
  LogCapture log;
  EXPECT_FALSE(a->SetTextureScale("_BumpMap", Vec2(9)));
  EXPECT_EQ(a->mainTextureScale, Vec2(5, 6.5f));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "_BumpMap"));
}

TEST(MeshRenderer, TextureScaleAndOffsetApplyToTheDrawnCoordinates) {
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  Object* o = h.Rt().CreateObject("Ground");
  o->GetTransform().SetPosition(Vec3(1, 0, 2));
  o->AddComponent<MeshFilter>()->mesh = Primitives::Plane(2, 2);
  auto* r = o->AddComponent<MeshRenderer>();
  r->material = Material::Create(Color(1, 1, 1), Texture::Create(4, 4));
  r->material->mainTextureScale = Vec2(4, 2.5f);
  r->material->mainTextureOffset = Vec2(0.5f, 0);
  DrawEmitter e;
  // The drawn coordinate is uv * scale + offset: u = 1 * 4 + 0.5 = 4.5 and v = 1 * 2.5 + 0 = 2.5.
  // The 2 x 2 plane centred on (1, 0, 2) has its far corner at (2, 0, 3).
  r->Emit(e, *cam);
  ASSERT_EQ(e.Vertices().size(), 4u);
  // uv (1, 1) of the quad's far corner becomes (4.5, 2.5); positions are in world space.
  bool found = false;
  for (const Vertex& v : e.Vertices())
    if (v.position == Vec3(2, 0, 3)) {
      found = true;
      EXPECT_EQ(v.uv, Vec2(4.5f, 2.5f));
    }
  // Without this the test would pass even if no vertex matched the corner and the uv check never
  // ran.
  EXPECT_TRUE(found);
  // No material copy or mesh: nothing drawn, no crash.
  r->material = nullptr;
  o->GetComponent<MeshFilter>()->mesh = nullptr;
  DrawEmitter none;
  r->Emit(none, *cam);
  EXPECT_TRUE(none.Vertices().empty());
}

TEST(Texture, PixelsRoundTripAndBadImagesAreRefused) {
  auto t = Texture::Create(3, 2, Color(0, 0, 0, 1));
  t->SetPixel(2, 1, Color(1, 0.5f, 0, 1));
  t->SetPixel(7, 7, Color(1, 1, 1, 1));  // outside: ignored
  // The tolerance is one step of an 8-bit channel, as 0.5 falls between 127/255 and 128/255.
  EXPECT_NEAR(t->GetPixel(2, 1).g, 0.5f, 1.0f / 255);
  // Read after the pixel writes, so that a difference later could come only from the failed load.
  const uint32_t v = t->Version();
  std::string err;
  EXPECT_FALSE(t->LoadImage({1, 2, 3, 4, 5}, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(t->Width(), 3);
  EXPECT_EQ(t->Version(), v);
  EXPECT_EQ(Texture::FromImage({}), nullptr);
}

}  // namespace
