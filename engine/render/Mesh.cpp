/*
 * Stores mesh lists, checks new triangles and derives normals and bounds from the vertices.
 * Methods that change the lists raise the version number, which lets a reader notice a change
 * without comparing data.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
  auto m = std::make_shared<Mesh>();
  m->name = std::move(name);
  return m;
}

void Mesh::Clear() {
  vertices_.clear(), uvs_.clear(), colors_.clear(), normals_.clear(), triangles_.clear();
  closed = false;
  ++version_;
}

// The vertices must be set first, since indices are checked against the present list.
bool Mesh::SetTriangles(const std::vector<uint32_t>& t) {
  if (t.size() % 3 != 0) return false;
  for (uint32_t i : t)
    if (i >= vertices_.size()) return false;
  triangles_ = t;
  ++version_;
  return true;
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vec3(0));
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // The vertex list may have shrunk since the triangles were set.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Clockwise as seen from the front (the engine's left-handed convention).
    const Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product is twice the triangle's area long, so larger faces weigh more until the
    // final normalizing.
    normals_[a] += n, normals_[b] += n, normals_[c] += n;
  }
  for (Vec3& n : normals_) n = math::Normalized(n);
  ++version_;
}

Vec3 Mesh::BoundsMin() const {
  if (vertices_.empty()) return Vec3(0);
  // Starting from zero would wrongly pull the origin into the box.
  Vec3 m = vertices_[0];
  for (const Vec3& v : vertices_) m = glm::min(m, v);
  return m;
}
Vec3 Mesh::BoundsMax() const {
  if (vertices_.empty()) return Vec3(0);
  Vec3 m = vertices_[0];
  for (const Vec3& v : vertices_) m = glm::max(m, v);
  return m;
}

}  // namespace engine
