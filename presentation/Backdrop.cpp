/*
 * Cuts a hole for the stage's floor into a flat square mesh. LateUpdate asks FloorRect for the
 * floor each frame and calls Lay only when the answer differs from laidOut_, where an all-zero
 * rectangle means no floor. Lay rebuilds the vertex lists and uploads them to the mesh that Start
 * made.
 */
#include "presentation/Backdrop.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "items/Ground.h"
#include "stage/Stage.h"

namespace Ombrel {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

void Backdrop::Start() {
  mesh_ = engine::Mesh::Create("Backdrop");
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->mesh = mesh_;
  // Lays the whole square here because laidOut_ already starts at zero: LateUpdate would see no
  // change and leave the mesh empty until a floor came up.
  Lay(Vec4(0));
}

bool Backdrop::FloorRect(Vec4& rect) {
  if (!ground_ && stage && stage->IsReady()) {
    for (engine::Transform* child : stage->GetTransform().Children())
      if (auto* g = child->GameObject().GetComponent<Items::Ground>()) {
        ground_ = g;
        break;
      }
  }
  Items::Ground* g = ground_.Get();
  if (!g || !g->IsInitialized()) return false;
  const engine::Transform& t = g->GetTransform();
  const Vec3 corner(g->offset.x, 0, g->offset.y);
  const Vec3 a = t.TransformPoint(corner), b = t.TransformPoint(corner + Vec3(g->data.size.x, 0, g->data.size.y));
  const Vec3 c = t.TransformPoint(corner + Vec3(g->data.size.x, 0, 0));
  // Only a floor whose sides run along x and z.
  constexpr float kSlack = 1e-3f;
  // An unturned floor's third corner shares z with a and x with b. A quarter turn breaks both
  // matches, so it is refused too.
  if (std::abs(c.z - a.z) > kSlack || std::abs(c.x - b.x) > kSlack) return false;
  // A half turn passes the test with a and b swapped, hence the sorting. The y and w of the
  // rectangle hold world z.
  rect = Vec4(std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z));
  return rect.z - rect.x > 2 * hole && rect.w - rect.y > 2 * hole;
}

void Backdrop::LateUpdate() {
  Vec4 floor(0);
  // FloorRect may have filled in a floor that it then refused as too small, so the rectangle is
  // cleared again.
  if (!FloorRect(floor)) floor = Vec4(0);
  if (floor != laidOut_) Lay(floor);
}

void Backdrop::Lay(const Vec4& floor) {
  laidOut_ = floor;
  if (!mesh_) return;
  // The floor's rectangle in the square's own x-z, the hole inside it.
  const Vec3 origin = GetTransform().Position();
  const float h = size * 0.5f;
  const float x0 = -h, z0 = -h, x1 = h, z1 = h;
  vertices_.clear();
  uvs_.clear();
  normals_.clear();
  triangles_.clear();
  const auto quad = [&](float ax, float az, float bx, float bz) {
    // Drops empty slabs, such as the left one when the floor reaches past the square's left side
    // and hx0 equals x0.
    if (!(bx > ax && bz > az)) return;
    const auto first = static_cast<uint32_t>(vertices_.size());
    for (const Vec2 p : {Vec2(ax, az), Vec2(ax, bz), Vec2(bx, bz), Vec2(bx, az)}) {
      vertices_.push_back(Vec3(p.x, 0, p.y));
      uvs_.push_back((p + Vec2(h)) / slab);
      normals_.push_back(Vec3(0, 1, 0));
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) triangles_.push_back(first + i);
  };
  if (floor == Vec4(0)) {
    quad(x0, z0, x1, z1);
  } else {
    // With the object at 0, a floor from x = -5 to 5 and a hole of 0.5, the opening runs from -4.5
    // to 4.5.
    const float hx0 = std::max(x0, floor.x + hole - origin.x), hz0 = std::max(z0, floor.y + hole - origin.z);
    const float hx1 = std::min(x1, floor.z - hole - origin.x), hz1 = std::min(z1, floor.w - hole - origin.z);
    quad(x0, z0, x1, hz0);    // before the floor
    quad(x0, hz1, x1, z1);    // past it
    quad(x0, hz0, hx0, hz1);  // to its left
    quad(hx1, hz0, x1, hz1);  // to its right
  }
  mesh_->SetVertices(vertices_);
  mesh_->SetUVs(uvs_);
  mesh_->SetNormals(normals_);
  mesh_->SetTriangles(triangles_);
  mesh_->UploadMeshData();
}

}  // namespace Ombrel
