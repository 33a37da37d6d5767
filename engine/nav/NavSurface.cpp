/*
 * Gathers a level's geometry from the physics colliders and has NavWorld make the navigation mesh
 * from it. Colliders go in as triangles of their world boxes, with one walkable mark per triangle;
 * obstacles go in separately as widened outlines with a height range. The surface remembers the id
 * of the build it made, and on destruction clears the world's mesh only while that id is still the
 * current one, so a mesh installed later by another surface stays.
 */
#include "engine/nav/NavSurface.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// An object counts as being under itself, so colliders on the surface's own object are collected
// too.
bool IsUnder(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->Parent())
    if (p == &root) return true;
  return false;
}

// Appends the 12 triangles of a box, wound so their normals point out.
void AppendBox(const Vec3& c, const Quat& q, const Vec3& h, bool walkable, std::vector<float>& verts,
               std::vector<int>& tris, std::vector<unsigned char>& flags) {
  // The boxes share one vertex list, so indices are offset by what is already there: the third box
  // starts at vertex 16.
  const int base = int(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: corner 5 (binary 101) is +x, -y, +z.
    const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const Vec3 w = c + q * local;
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  // Faces as corner quads (bit 0 = x, bit 1 = y, bit 2 = z).
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  auto vert = [&](int i) { return Vec3(verts[size_t(base + i) * 3], verts[size_t(base + i) * 3 + 1], verts[size_t(base + i) * 3 + 2]); };
  for (const auto& f : faces) {
    const Vec3 fc = (vert(f[0]) + vert(f[1]) + vert(f[2]) + vert(f[3])) * 0.25f;
    // Splits the quad as a fan from its first corner: {0, 2, 6, 4} gives 0-2-6 and 0-6-4.
    for (int t = 0; t < 2; ++t) {
      int a = f[0], b = f[1 + t], d = f[2 + t];
      // Recast takes a triangle's normal as cross(b - a, d - a).
      if (glm::dot(glm::cross(vert(b) - vert(a), vert(d) - vert(a)), fc - c) < 0) std::swap(b, d);
      tris.insert(tris.end(), {base + a, base + b, base + d});
      flags.push_back(walkable ? 1 : 0);
    }
  }
}

// Convex hull, counter-clockwise, of points in the plane (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  // The chain relies on points sorted by x, then y; the turn test alone would not give a hull in
  // another order.
  std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  const auto turn = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  // Lower chain. Popping on a turn of zero as well drops duplicates and points in the middle of a
  // straight edge.
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, walked backwards. The limit `lower` keeps it from popping points of the finished
  // lower chain.
  for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper chain ends on the point the lower one began with, so the last entry is a repeat.
  h.resize(k - 1);
  return h;
}

// The floor an obstacle's box stands on, widened by `grow` all round.
NavWorld::Cut CutOf(NavObstacle& o, float grow, float climb) {
  const Transform& t = o.GetTransform();
  const Vec3 h = 0.5f * glm::abs(o.size);
  NavWorld::Cut cut;
  cut.obstacle = &o;
  cut.minY = std::numeric_limits<float>::max();
  cut.maxY = -std::numeric_limits<float>::max();
  std::vector<Vec2> points;
  for (int i = 0; i < 8; ++i) {
    const Vec3 w = t.TransformPoint(o.center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    cut.minY = std::min(cut.minY, w.y);
    cut.maxY = std::max(cut.maxY, w.y);
    // Spreading the 8 corners by a square gives 32 points, whose hull is the outline grown by at
    // least `grow`, however the box is turned.
    for (int j = 0; j < 4; ++j) points.emplace_back(w.x + ((j & 1) ? grow : -grow), w.z + ((j & 2) ? grow : -grow));
  }
  // Floor up to one climb below the box's underside still falls within the cut's height range.
  cut.minY -= climb;
  cut.corners = Hull(std::move(points));
  return cut;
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
    // An obstacle's own colliders (a door's leaf) are its business.
    if (c->GameObject().GetComponentInParent<NavObstacle>()) continue;
    const NavModifier* mod = c->GameObject().GetComponentInParent<NavModifier>();
    if (mod && mod->ignoreFromBuild) continue;
    Vec3 centre, half;
    Quat rot;
    c->WorldBox(centre, rot, half);
    AppendBox(centre, rot, half, !(mod && mod->notWalkable), verts, tris, walkable);
  }
  NavWorld& nav = GetRuntime().GetSystem<NavWorld>();
  std::vector<NavWorld::Cut> cuts;
  for (NavObstacle* o : nav.Obstacles()) {
    if (collectChildrenOnly && !IsUnder(o->GameObject(), GameObject())) continue;
    cuts.push_back(CutOf(*o, settings.agentRadius, settings.agentMaxClimb));
  }
  const int polys = nav.Build(verts, tris, walkable, settings, cuts, baked.empty() ? nullptr : &baked);
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // A failed build leaves no mesh in the world, so there is nothing for OnDestroy to recognise as
  // its own.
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
