#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Geometry made at run time: vertices, texture coordinates, optional vertex
// colours, normals and the triangles of sub-mesh 0. The data stays readable;
// the renderer reads it every frame it is drawn.
class Mesh {
 public:
  static std::shared_ptr<Mesh> Create(std::string name = "");

  std::string name;
  // The surface is closed and its triangles wind counter-clockwise seen from
  // outside, so its inside is never seen: the renderer skips the faces turned
  // away from the camera. Cleared by Clear().
  bool closed = false;

  void Clear();
  void SetVertices(const std::vector<Vec3>& v) { vertices_ = v, ++version_; }
  void SetUVs(const std::vector<Vec2>& uv) { uvs_ = uv, ++version_; }
  void SetColors(const std::vector<Color>& c) { colors_ = c, ++version_; }
  void SetNormals(const std::vector<Vec3>& n) { normals_ = n, ++version_; }
  // Triangles of sub-mesh 0 (three vertex indices each). Indices outside the
  // vertex list make the call fail (false, the triangles unchanged).
  bool SetTriangles(const std::vector<uint32_t>& t);
  // Recomputes smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  // Marks the data final for this frame; the data always stays readable.
  void UploadMeshData() { ++version_; }

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec2>& UVs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  // Axis-aligned bounds of the vertices (min, max); zero when empty.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  uint32_t Version() const { return version_; }

  // Mutable access for builders that fill the lists in place.
  std::vector<Vec3>& EditVertices() { return ++version_, vertices_; }
  std::vector<Vec2>& EditUVs() { return ++version_, uvs_; }
  std::vector<uint32_t>& EditTriangles() { return ++version_, triangles_; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<Vec3> normals_;
  std::vector<uint32_t> triangles_;
  uint32_t version_ = 0;
};

}  // namespace engine
