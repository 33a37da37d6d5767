/*
 * Exercises the ground item: the quad, slab, boundary walls and tiled material it builds from its
 * payload size. Building waits for a frame, so tests change fields such as the offset, the
 * material or the wall list between the spawn and the first step, and read the results afterwards.
 * Later tests cover payload reading and writing, release of the mesh and material on destruction,
 * walking bodies held in by the colliders, and the size limits shared with grass patches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ItemsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "items/Ground.h"
#include "stage/Payload.h"

using engine::BoxCollider;
using engine::Vec2;
using engine::Vec3;
using Ombrel::Items::Ground;
using namespace items_test;

namespace {

// A failure is reported at the line inside this helper, so the label is what tells one call from
// another.
void ExpectVec(const Vec3& got, const Vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

void ExpectVec(const Vec2& got, const Vec2& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

class GroundTest : public ItemsFixture {};

TEST_F(GroundTest, BuildsTheQuadTheSlabAndTheBoundaryWallsFromItsSize) {
  Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":12,"y":20}})");
  // Must be set before the first frame, which builds the geometry. The offset's y moves the ground
  // along world z, hence the corner at (1, 0, 2).
  g->offset = Vec2(1, 2);
  h.Frame();
  ASSERT_TRUE(g->IsInitialized());

  const engine::Mesh& mesh = *g->GetComponent<engine::MeshFilter>()->mesh;
  const Vec3 c(1, 0, 2);
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  ExpectVec(mesh.Vertices()[0], c, "corner");
  ExpectVec(mesh.Vertices()[1], c + Vec3(0, 0, 20), "far corner on the low x side");
  ExpectVec(mesh.Vertices()[2], c + Vec3(12, 0, 0), "near corner on the high x side");
  ExpectVec(mesh.Vertices()[3], c + Vec3(12, 0, 20), "far corner on the high x side");
  // One 0 to 1 span covers the whole quad, u along x and v along z, so the number of tiles comes
  // from the material's texture scale alone.
  EXPECT_EQ(mesh.UVs(), (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(mesh.Triangles(), (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
  // Both triangles face up.
  for (int t = 0; t < 2; ++t) {
    const auto& v = mesh.Vertices();
    const auto* i = &mesh.Triangles()[t * 3];
    // The winding decides the sign: for triangle 0 the edges are (0, 0, 20) and (12, 0, 0), whose
    // cross product has y = 20 * 12 = 240.
    EXPECT_GT(glm::cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]).y, 0) << "triangle " << t;
  }

  ExpectVec(g->groundCollider->Size(), Vec3(12, 1, 20), "slab size");
  ExpectVec(g->groundCollider->Center(), c + Vec3(6, -0.5f, 10), "slab centre: its top in the ground plane");

  // Wall centres are relative to the floor's corner, and the order is that of the wallColliders
  // list. Each inner face sits on the floor's edge: the low x wall is 1 thick and centred at -0.5,
  // so it spans -1 to 0, while the high z wall spans 20 to 21. A height of 5 centred at 2.5 starts
  // at floor level.
  struct Side {
    Vec3 size, centre;
  };
  const Side sides[4] = {
      {Vec3(1, 5, 20), Vec3(-0.5f, 2.5f, 10)},  // low x
      {Vec3(12, 5, 1), Vec3(6, 2.5f, 20.5f)},   // high z
      {Vec3(1, 5, 20), Vec3(12.5f, 2.5f, 10)},  // high x
      {Vec3(12, 5, 1), Vec3(6, 2.5f, -0.5f)},   // low z
  };
  ASSERT_EQ(g->wallColliders.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(::testing::Message() << "wall " << i);
    ExpectVec(g->wallColliders[i]->Size(), sides[i].size, "size");
    ExpectVec(g->wallColliders[i]->Center(), c + sides[i].centre, "centre");
  }

  // Tiles look square under the 50 degree pitch: z repeats sin(50) times as often.
  EXPECT_NEAR(g->AspectRatio(), 1.3054f, 1e-3f);
  // Tile size is 1 here: 12 repeats along x, and 20 / 1.3054, about 15.32, along z.
  ExpectVec(g->MaterialCopy()->GetTextureScale("_MainTex"), Vec2(12, 20 / kZUnit), "tiling");
  ExpectVec(g->MaterialCopy()->GetTextureOffset("_MainTex"), Vec2(0), "tile offset");
}

TEST_F(GroundTest, TilingFollowsTileSizeAndOffsetAndIsLeftAloneWhenOff) {
  struct Case {
    float tileSize;
    Vec2 expectScale;
    Vec2 expectOffset;
  };
  const Vec2 templateScale(3, 7), templateOffset(0.25f, 0.5f), tileOffset(0.1f, 0.9f);
  // With tile size 2 a 4 x 10 floor repeats 2 times along x and 10 / 2 / 1.3054, about 3.83, along
  // z. A size of zero or below skips tiling, offset included, so the material's own values stay.
  const Case cases[] = {
      {2.0f, Vec2(4 / 2.0f, 10 / 2.0f / kZUnit), tileOffset},
      {0.0f, templateScale, templateOffset},
      {-1.0f, templateScale, templateOffset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tile size " << c.tileSize);
    Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":4,"y":10}})");
    // Gives the ground a private material with recognisable values before its first frame, so the
    // one loaded with the template is not altered for other grounds.
    auto material = g->material->Copy();
    material->mainTextureScale = templateScale;
    material->mainTextureOffset = templateOffset;
    g->material = material;
    g->tileSize = c.tileSize;
    g->tileOffset = tileOffset;
    h.Frames(2);
    ASSERT_TRUE(g->IsInitialized());
    ExpectVec(g->MaterialCopy()->GetTextureScale("_MainTex"), c.expectScale, "scale");
    ExpectVec(g->MaterialCopy()->GetTextureOffset("_MainTex"), c.expectOffset, "offset");
    // The template's material is never the one changed.
    ExpectVec(material->mainTextureScale, templateScale, "template scale");
  }
}

TEST_F(GroundTest, EachGroundTilesItsOwnMaterialCopy) {
  Ground* a = Spawn<Ground>("Ground", R"({"size":{"x":4,"y":4}})");
  Ground* b = Spawn<Ground>("Ground", R"({"size":{"x":8,"y":2}})");
  h.Frame();
  ASSERT_NE(a->MaterialCopy(), b->MaterialCopy());
  EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->material, a->MaterialCopy());
  // Changed after the build with no call to announce it; the next frame has to pick it up. The 4
  // units then hold 4 / 0.5 = 8 tiles along x.
  a->tileSize = 0.5f;
  h.Frame();
  ExpectVec(a->MaterialCopy()->GetTextureScale("_MainTex"), Vec2(8, 8 / kZUnit), "a retiled");
  ExpectVec(b->MaterialCopy()->GetTextureScale("_MainTex"), Vec2(8, 2 / kZUnit), "b unchanged");
  EXPECT_NE(a->GetComponent<engine::MeshFilter>()->mesh, b->GetComponent<engine::MeshFilter>()->mesh);
}

TEST_F(GroundTest, ZeroSizeGivesADegenerateQuadAndFlatCollidersWithoutError) {
  // Opened before the spawn, so errors logged while spawning count as well as those from the
  // frames.
  engine::LogCapture log;
  Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":0,"y":0}})");
  h.Frames(3);
  ASSERT_TRUE(g->IsInitialized());
  const engine::Mesh& mesh = *g->GetComponent<engine::MeshFilter>()->mesh;
  for (const Vec3& v : mesh.Vertices()) ExpectVec(v, Vec3(0), "vertex");
  EXPECT_EQ(mesh.Triangles().size(), 6u);
  // Only the extents taken from the floor size shrink to 0; the slab's thickness and the walls'
  // thickness and height stay fixed.
  ExpectVec(g->groundCollider->Size(), Vec3(0, 1, 0), "slab");
  ExpectVec(g->wallColliders[0]->Size(), Vec3(1, 5, 0), "low x wall");
  ExpectVec(g->wallColliders[1]->Size(), Vec3(0, 5, 1), "high z wall");
  ExpectVec(g->MaterialCopy()->GetTextureScale("_MainTex"), Vec2(0), "tiling");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GroundTest, BoundaryWallsAreSetOnlyWhenThereAreExactlyFour) {
  for (size_t count : {3u, 5u}) {
    SCOPED_TRACE(::testing::Message() << count << " wall colliders");
    Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":6,"y":6}})");
    while (g->wallColliders.size() > count) g->wallColliders.pop_back();
    // The list is altered before the first frame, because that is when the walls would be sized.
    while (g->wallColliders.size() < count) {
      auto* extra = engine::Object::Create("Extra", &g->GameObject())->AddComponent<BoxCollider>();
      g->wallColliders.push_back(extra);
    }
    h.Frame();
    ASSERT_TRUE(g->IsInitialized());
    for (auto& w : g->wallColliders) {
      // A unit box at the origin is what the template's walls and a newly added collider both hold
      // until the ground sizes them.
      ExpectVec(w->Size(), Vec3(1), "untouched size");
      ExpectVec(w->Center(), Vec3(0), "untouched centre");
    }
    ExpectVec(g->groundCollider->Size(), Vec3(6, 1, 6), "slab still built");
    EXPECT_EQ(g->GetComponent<engine::MeshFilter>()->mesh->Vertices().size(), 4u);
  }
}

TEST_F(GroundTest, WaitsForItsRendererAndMaterialThenOwnsMeshAndCopyUntilDestroyed) {
  Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":3,"y":3}})");
  auto material = g->material;
  // Without a material the ground puts off the whole build, mesh included, and tries again on
  // later frames.
  g->material = nullptr;
  h.Frames(2);
  EXPECT_FALSE(g->IsInitialized());
  EXPECT_EQ(g->GetComponent<engine::MeshFilter>()->mesh, nullptr);
  g->material = material;
  h.Frame();
  ASSERT_TRUE(g->IsInitialized());

  // Weak pointers do not keep the mesh and the copy alive, so they expire only if destroying the
  // ground releases the last owner.
  std::weak_ptr<engine::Mesh> mesh = g->GetComponent<engine::MeshFilter>()->mesh;
  std::weak_ptr<engine::Material> copy = g->MaterialCopy();
  // A pointer that was empty from the start also reads as expired, which would make the check
  // after destruction meaningless.
  ASSERT_FALSE(mesh.expired());
  // The ground goes with its object, so g must not be used from here on.
  engine::DestroyImmediate(&g->GameObject());
  EXPECT_TRUE(mesh.expired());
  EXPECT_TRUE(copy.expired());
}

TEST_F(GroundTest, PayloadRoundTripsAndBadPayloadsThrow) {
  Ground* g = Spawn<Ground>("Ground", R"({"size":{"x":12.5,"y":20},"other":1})");
  ExpectVec(g->data.size, Vec2(12.5f, 20), "read");
  Ground::Data back;
  Plexa::ReadPayload(g->Serialize(), back);
  ExpectVec(back.size, Vec2(12.5f, 20), "written and read again");
  // Unknown keys are accepted on reading but not carried over into what is written.
  EXPECT_EQ(g->Serialize().find("\"other\""), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this tests the prefix
  // and leaves the rest of the text open.
  EXPECT_EQ(g->Serialize().rfind("{\"size\":{\"x\":12.5,\"y\":20", 0), 0u) << g->Serialize();
  // An empty payload is not an error; it replaces the earlier 12.5 x 20 with the default size.
  g->Deserialize("");
  ExpectVec(g->data.size, Vec2(0), "an empty payload gives the defaults");
  EXPECT_THROW(g->Deserialize(R"({"size":)"), Plexa::PayloadError);
  EXPECT_THROW(g->Deserialize(R"({"size":3})"), Plexa::PayloadError);
}

TEST_F(GroundTest, BodiesStandOnTheFloorAndStopAtTheBoundary) {
  // Spawned at (-3, 0, -3), the 6 x 6 floor runs from -3 to 3 on both axes. A capsule of radius
  // 0.4 pressed against a wall therefore rests with its centre at 3 - 0.4 = 2.6.
  Spawn<Ground>("Ground", R"({"size":{"x":6,"y":6}})", Vec3(-3, 0, -3));
  struct Case {
    const char* name;
    Vec3 velocity;
    Vec3 stop;  // where the capsule (radius 0.4) comes to rest
  };
  const Case cases[] = {
      {"towards low x", Vec3(-4, 0, 0), Vec3(-2.6f, 0, 0)},
      {"towards high z", Vec3(0, 0, 4), Vec3(0, 0, 2.6f)},
      {"towards high x", Vec3(4, 0, 0), Vec3(2.6f, 0, 0)},
      {"towards low z", Vec3(0, 0, -4), Vec3(0, 0, -2.6f)},
  };
  std::vector<engine::Object*> walkers;
  for (const Case& c : cases) walkers.push_back(WalkingBody(Vec3(0, 0.05f, 0), c.velocity));
  // The walkers pass through one another (same layer would push); keep them apart.
  engine::Physics::IgnoreLayerCollision(engine::Layers::Actor, engine::Layers::Actor);
  // At 4 units a second, 3 seconds would carry a body 12 units, well past the edge if no wall held
  // it.
  h.Seconds(3);
  // The layer rule was set through a static call rather than on this test's harness, so it is put
  // back for whatever runs next.
  engine::Physics::ResetLayerCollisions();
  for (size_t i = 0; i < walkers.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vec3 p = walkers[i]->GetTransform().Position();
    EXPECT_NEAR(p.x, cases[i].stop.x, 0.08f);
    EXPECT_NEAR(p.z, cases[i].stop.z, 0.08f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "stands on the slab";
  }
}

}  // namespace

// A floor or a grass patch larger than a level may hold is refused, so the
// level fails with the reason instead of building a plane or a patch of
// millions of tiles.
TEST_F(GroundTest, FloorsAndPatchesPastTheLimitAreRefused) {
  // Each row breaks the limit on one axis only, so the message has to name that axis: x is the
  // width, y the depth. The -501 row shows that a large negative size is refused too.
  const struct {
    const char* name;
    const char* payload;
    const char* inMessage;
  } cases[] = {
      {"Ground", R"({"size":{"x":1e6,"y":10}})", "floor width"},
      {"Ground", R"({"size":{"x":10,"y":-501}})", "floor depth"},
      {"Grass", R"({"size":{"x":1e5,"y":1}})", "grass patch width"},
      {"Grass", R"({"size":{"x":1,"y":600}})", "grass patch depth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    try {
      // Asking for the base item type lets one loop spawn both the floor and the grass. The
      // exception has to pass out through the stage to be caught here.
      Spawn<Plexa::Item>(c.name, c.payload);
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
    }
  }
  // The floor limit is inclusive: exactly 500 on both axes is still built.
  EXPECT_NE(Spawn<Ground>("Ground", R"({"size":{"x":500,"y":500}})"), nullptr);
}
