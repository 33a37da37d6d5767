/*
 * Builds the vertex and triangle data of simple solids and flat panels in code. Each shape method
 * fills a local Builder and turns it into a named Mesh with Make. The round shapes are given as a
 * profile of rows that Revolve spins about the y axis, with Disc adding the flat ends of Cylinder
 * and Cone, while Box, Quad and Plane add their corners directly. Corners are repeated wherever
 * neighbouring faces need different normals or texture coordinates.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
namespace {
// Add pushes to v, n and uv together, so the index it returns is valid in all three; pushing to
// one alone would misalign the later vertices.
struct Builder {
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> t;
  uint32_t Add(Vec3 p, Vec3 nn, Vec2 u) {
    v.push_back(p), n.push_back(nn), uv.push_back(u);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { t.insert(t.end(), {a, b, c}); }
  // The closed flag stays false unless the caller passes true, as Box, Sphere and Capsule do.
  std::shared_ptr<Mesh> Make(const char* name, bool closed = false) {
    auto m = Mesh::Create(name);
    m->closed = closed;
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetUVs(uv);
    m->SetTriangles(t);
    return m;
  }
};

// A surface of revolution about +y from a profile of (radius, y, normal) rows.
struct ProfileRow {
  float r, y;
  Vec2 normal;  // (radial, y)
};
// Makes one ring of vertices per row and joins neighbouring rings with quads. Callers pass rows
// from low y to high; the reverse order would flip the winding. At least two rows are needed,
// since the v coordinate divides by rows.size() - 1.
void Revolve(Builder& b, const std::vector<ProfileRow>& rows, int segments) {
  segments = std::max(3, segments);
  const uint32_t base = static_cast<uint32_t>(b.v.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    // Runs to segments inclusive: the last column repeats the first position but carries u = 1, so
    // the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * math::Pi * s / segments;
      const float c = std::cos(a), sn = std::sin(a);
      const ProfileRow& r = rows[i];
      b.Add(Vec3(r.r * sn, r.y, r.r * c), math::Normalized(Vec3(r.normal.x * sn, r.normal.y, r.normal.x * c)),
            Vec2(static_cast<float>(s) / segments, static_cast<float>(i) / (rows.size() - 1)));
    }
  }
  const uint32_t stride = segments + 1;
  for (uint32_t i = 0; i + 1 < rows.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 12 segments the stride is 13, so row 1, column 2 gives a = 15 and c = 28, and the
      // triangles (15, 28, 16) and (16, 28, 29).
      const uint32_t a = base + i * stride + s, c = a + stride;
      b.Tri(a, c, a + 1);
      b.Tri(a + 1, c, c + 1);
    }
}
// A fan around a centre vertex. The rim has its own vertices because its normals point along y,
// which keeps a hard edge against the side wall.
void Disc(Builder& b, float r, float y, bool up, int segments) {
  const Vec3 n(0, up ? 1.0f : -1.0f, 0);
  const uint32_t c = b.Add(Vec3(0, y, 0), n, Vec2(0.5f));
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * math::Pi * s / segments;
    b.Add(Vec3(r * std::sin(a), y, r * std::cos(a)), n, Vec2(0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)));
  }
  for (int s = 0; s < segments; ++s) {
    if (up)
      b.Tri(c, c + 1 + s, c + 2 + s);
    else
      b.Tri(c, c + 2 + s, c + 1 + s);
  }
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(Vec3 size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face, chosen so that (u, v, n) is left-handed.
    const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The y faces take z as their up axis, since crossing y with a normal along y would give zero
    // and collapse the face.
    const Vec3 u = glm::cross(up, n);
    const Vec3 c = n * h;
    const Vec3 uh = u * h, vh = up * h;
    const uint32_t a = b.Add(c - uh - vh, n, {0, 0});
    b.Add(c - uh + vh, n, {0, 1});
    b.Add(c + uh + vh, n, {1, 1});
    b.Add(c + uh - vh, n, {1, 0});
    b.Tri(a, a + 1, a + 2);
    b.Tri(a, a + 2, a + 3);
  }
  return b.Make("Box", true);
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  Builder b;
  rings = std::max(2, rings);
  std::vector<ProfileRow> rows;
  for (int i = 0; i <= rings; ++i) {
    const float phi = math::Pi * i / rings - math::Pi / 2;  // -90..90 degrees
    rows.push_back({radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
  }
  Revolve(b, rows, segments);
  return b.Make("Sphere", true);
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings, bool onGround) {
  Builder b;
  rings = std::max(1, rings);
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the caps end at -1
  // and 1; a height below twice the radius gives 0, which leaves a plain sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const float lift = onGround ? height * 0.5f : 0.0f;
  std::vector<ProfileRow> rows;
  for (int i = 0; i <= rings; ++i) {  // bottom cap
    const float phi = -math::Pi / 2 + (math::Pi / 2) * i / rings;
    rows.push_back({radius * std::cos(phi), -half + radius * std::sin(phi) + lift, {std::cos(phi), std::sin(phi)}});
  }
  // The first row here and the last of the bottom cap both have the full radius and a horizontal
  // normal, so Revolve joins them into the straight wall.
  for (int i = 0; i <= rings; ++i) {  // top cap
    const float phi = (math::Pi / 2) * i / rings;
    rows.push_back({radius * std::cos(phi), half + radius * std::sin(phi) + lift, {std::cos(phi), std::sin(phi)}});
  }
  Revolve(b, rows, segments);
  return b.Make("Capsule", true);
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments, bool onGround) {
  Builder b;
  const float y0 = onGround ? 0 : -height / 2, y1 = y0 + height;
  Revolve(b, {{radius, y0, {1, 0}}, {radius, y1, {1, 0}}}, segments);
  Disc(b, radius, y1, true, segments);
  Disc(b, radius, y0, false, segments);
  return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments, bool onGround) {
  Builder b;
  const float y0 = onGround ? 0 : -height / 2, y1 = y0 + height;
  // Perpendicular to the slope: radius 3 and height 4 give (0.8, 0.6), whose dot product with the
  // edge (-3, 4) is zero.
  const Vec2 n = glm::normalize(Vec2(height, radius));
  Revolve(b, {{radius, y0, n}, {0.0f, y1, n}}, segments);
  Disc(b, radius, y0, false, segments);
  return b.Make("Cone");
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
  Builder b;
  const float w = width / 2, h = height / 2;
  const Vec3 n(0, 0, -1);
  b.Add({-w, -h, 0}, n, {0, 0});
  b.Add({-w, h, 0}, n, {0, 1});
  b.Add({w, h, 0}, n, {1, 1});
  b.Add({w, -h, 0}, n, {1, 0});
  b.Tri(0, 1, 2);
  b.Tri(0, 2, 3);
  return b.Make("Quad");
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth) {
  Builder b;
  const float w = width / 2, d = depth / 2;
  const Vec3 n(0, 1, 0);
  b.Add({-w, 0, -d}, n, {0, 0});
  b.Add({-w, 0, d}, n, {0, 1});
  b.Add({w, 0, d}, n, {1, 1});
  b.Add({w, 0, -d}, n, {1, 0});
  b.Tri(0, 1, 2);
  b.Tri(0, 2, 3);
  return b.Make("Plane");
}

}  // namespace engine
