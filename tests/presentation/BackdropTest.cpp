#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "items/Ground.h"
#include "presentation/Backdrop.h"
#include "stage/Stage.h"
#include "support/Harness.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

// How many of the mesh's triangles cover the point (x, z) of its plane, and
// the texture coordinate there (the last one's).
int CoverAt(const engine::Mesh& m, Vec2 p, Vec2& uv) {
  int n = 0;
  const auto& v = m.Vertices();
  const auto& t = m.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec2 a(v[t[i]].x, v[t[i]].z), b(v[t[i + 1]].x, v[t[i + 1]].z), c(v[t[i + 2]].x, v[t[i + 2]].z);
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::abs(d) < 1e-9f) continue;
    const float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
    const float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
    const float wc = 1 - wa - wb;
    if (wa < 0 || wb < 0 || wc < 0) continue;
    ++n;
    uv = wa * m.UVs()[t[i]] + wb * m.UVs()[t[i + 1]] + wc * m.UVs()[t[i + 2]];
  }
  return n;
}

// A stage holding one floor, and the backdrop around it, 0.05 under it.
struct BackdropScene {
  testing_support::Harness h;
  Plexa::Stage* stage = nullptr;
  Ombrel::Items::Ground* ground = nullptr;
  Ombrel::Backdrop* backdrop = nullptr;

  BackdropScene() {
    stage = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    stage->Initialize(nullptr);
    Object* g = Object::Create("Ground", &stage->GameObject());
    g->GetTransform().SetPosition(Vec3(-3, 0, 2));
    g->AddComponent<engine::MeshFilter>();
    g->AddComponent<engine::MeshRenderer>();
    ground = g->AddComponent<Ombrel::Items::Ground>();
    ground->material = engine::Material::Create();
    ground->data.size = Vec2(10, 20);  // x -3..7, z 2..22
    Object* b = h.Rt().CreateObject("Backdrop");
    b->GetTransform().SetPosition(Vec3(0, -0.05f, 0));
    b->AddComponent<engine::MeshFilter>();
    backdrop = b->AddComponent<Ombrel::Backdrop>();
    backdrop->size = 100;
    backdrop->stage = stage;
  }
  const engine::Mesh& Mesh() const { return *backdrop->GetComponent<engine::MeshFilter>()->mesh; }
};

TEST(Backdrop, LeavesAHoleInsideTheFloorOnceTheStageIsReadyAndKeepsItsTextureInPlace) {
  BackdropScene s;
  s.h.Frame();
  // Not ready yet: the whole square.
  Vec2 uv;
  EXPECT_EQ(CoverAt(s.Mesh(), Vec2(2, 12), uv), 1);
  EXPECT_EQ(s.backdrop->Hole(), engine::Vec4(0));
  s.stage->Ready();
  s.h.Frame();
  EXPECT_EQ(s.backdrop->Hole(), engine::Vec4(-3, 2, 7, 22));
  struct Case {
    Vec2 p;
    int cover;
  } cases[] = {
      {{2, 12}, 0},        {{-2.4f, 2.6f}, 0},   {{6.4f, 21.4f}, 0},  // inside the floor, past the margin
      {{-2.8f, 12}, 1},    {{2, 21.8f}, 1},      {{6.9f, 2.1f}, 1},   // the margin under the floor's edges
      {{-10, 12}, 1},      {{30, 12}, 1},        {{2, -20}, 1},       {{2, 40}, 1},  // around it
      {{-49, -49}, 1},     {{49, 49}, 1},        {{-2, 60}, 0},       // the square's corners; past it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CoverAt(s.Mesh(), c.p, uv), c.cover) << c.p.x << ", " << c.p.y;
    // The texture repeats every 4 units from the square's corner, as before.
    if (c.cover) {
      EXPECT_NEAR(uv.x, (c.p.x + 50) / 4, 1e-3f);
      EXPECT_NEAR(uv.y, (c.p.y + 50) / 4, 1e-3f);
    }
  }
  // The hole follows the floor; without a floor the square is whole again.
  s.ground->data.size = Vec2(4, 4);
  s.h.Frame();
  EXPECT_EQ(s.backdrop->Hole(), engine::Vec4(-3, 2, 1, 6));
  EXPECT_EQ(CoverAt(s.Mesh(), Vec2(2, 12), uv), 1);
  EXPECT_EQ(CoverAt(s.Mesh(), Vec2(-1, 4), uv), 0);
  s.h.Rt().Destroy(&s.ground->GameObject());
  s.h.Frame();
  s.h.Frame();
  EXPECT_EQ(s.backdrop->Hole(), engine::Vec4(0));
  EXPECT_EQ(CoverAt(s.Mesh(), Vec2(-1, 4), uv), 1);
}

}  // namespace
