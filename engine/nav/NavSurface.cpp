#include "engine/nav/NavSurface.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool IsUnder(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// Appends the 12 triangles of a box, wound so their normals point out.
void AppendBox(const Vec3& c, const Quat& q, const Vec3& h, bool walkable, std::vector<float>& verts,
               std::vector<int>& tris, std::vector<unsigned char>& flags) {
  const int base = int(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const Vec3 w = c + q * local;
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  // Faces as corner quads (bit 0 = x, bit 1 = y, bit 2 = z).
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  auto vert = [&](int i) { return Vec3(verts[size_t(base + i) * 3], verts[size_t(base + i) * 3 + 1], verts[size_t(base + i) * 3 + 2]); };
  for (const auto& f : faces) {
    const Vec3 fc = (vert(f[0]) + vert(f[1]) + vert(f[2]) + vert(f[3])) * 0.25f;
    for (int t = 0; t < 2; ++t) {
      int a = f[0], b = f[1 + t], d = f[2 + t];
      // Recast takes a triangle's normal as cross(b - a, d - a).
      if (glm::dot(glm::cross(vert(b) - vert(a), vert(d) - vert(a)), fc - c) < 0) std::swap(b, d);
      tris.insert(tris.end(), {base + a, base + b, base + d});
      flags.push_back(walkable ? 1 : 0);
    }
  }
}

}  // namespace

bool NavSurface::BuildNavMesh() {
  const auto start = std::chrono::steady_clock::now();
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> walkable;
  PhysicsWorld& physics = GetRuntime().GetSystem<PhysicsWorld>();
  physics.SyncTransforms();
  for (Collider* c : physics.Colliders()) {
    if (c->IsTrigger() || !LayerMask::Contains(layerMask, c->GameObject().Layer())) continue;
    if (collectChildrenOnly && !IsUnder(c->GameObject(), GameObject())) continue;
    const NavModifier* mod = c->GameObject().GetComponentInParent<NavModifier>();
    if (mod && mod->ignoreFromBuild) continue;
    Vec3 centre, half;
    Quat rot;
    c->WorldBox(centre, rot, half);
    AppendBox(centre, rot, half, !(mod && mod->notWalkable), verts, tris, walkable);
  }
  NavWorld& nav = GetRuntime().GetSystem<NavWorld>();
  const int polys = nav.Build(verts, tris, walkable, settings);
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  builtId_ = polys > 0 ? nav.BuildId() : -1;
  polygons_ = polys > 0 ? polys : 0;
  if (polys <= 0) return false;
  char line[96];
  std::snprintf(line, sizeof line, "Navigation mesh built in %.1f ms (%d polygons)", lastBuildMs_, polys);
  Log::Info(line);
  return true;
}

void NavSurface::OnDestroy() {
  // The mesh goes with the level it was built from.
  if (auto* nav = GetRuntime().FindSystem<NavWorld>(); nav && nav->HasMesh() && nav->BuildId() == builtId_)
    nav->Clear();
  builtId_ = -1;
}

}  // namespace engine
