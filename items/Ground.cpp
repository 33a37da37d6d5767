/*
 * Builds a floor's mesh and colliders from its payload size and keeps its texture tiling up to
 * date. Initialize runs from Start and is tried again by Update each frame until the filter,
 * renderer and material are all there; after that Update only sets the tiling. Mesh and colliders
 * are shaped in RebuildMesh alone, so a size changed later needs that call, while the tiling
 * follows by itself.
 */
#include "items/Ground.h"

#include <cmath>

#include "actors/Global.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "stage/LevelLimits.h"

namespace Ombrel::Items {

using engine::Vec2;
using engine::Vec3;

void Ground::OnDataUpdatedInEditor() {
  Plexa::LevelLimits::CheckSize(data.size.x, "floor width");
  Plexa::LevelLimits::CheckSize(data.size.y, "floor depth");
}

void Ground::Start() { Initialize(); }

void Ground::Initialize() {
  if (isInitialized_) return;
  meshFilter_ = GetComponent<engine::MeshFilter>();
  meshRenderer_ = GetComponent<engine::MeshRenderer>();
  if (!meshFilter_ || !meshRenderer_ || !material) return;
  // Set before Update is called below, which would otherwise call Initialize again without end.
  isInitialized_ = true;
  RebuildMesh();
  materialCopy_ = material->Copy();
  meshRenderer_->SetMaterial(materialCopy_);
  Update();
}

void Ground::RebuildMesh() {
  engine::MeshFilter* filter = meshFilter_ ? meshFilter_.Get() : GetComponent<engine::MeshFilter>();
  if (!filter) return;
  if (!filter->mesh) {
    mesh_ = engine::Mesh::Create("Ground");
    filter->mesh = mesh_;
  }
  engine::Mesh& mesh = *filter->mesh;

  const Vec3 corner(offset.x, 0, offset.y);
  const float w = data.size.x, d = data.size.y;
  vertices_.assign({corner, corner + Vec3(0, 0, d), corner + Vec3(w, 0, 0), corner + Vec3(w, 0, d)});
  uvs_.assign({Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)});
  triangles_.assign({0, 1, 2, 2, 1, 3});
  mesh.SetVertices(vertices_);
  mesh.SetUVs(uvs_);
  mesh.SetNormals({Vec3(0, 1, 0), Vec3(0, 1, 0), Vec3(0, 1, 0), Vec3(0, 1, 0)});
  mesh.SetTriangles(triangles_);
  mesh.UploadMeshData();

  const Vec2 half(w * 0.5f, d * 0.5f);
  if (groundCollider) {
    // The slab is 1 thick and centred at -0.5, which puts its top at the quad's height, 0.
    groundCollider->SetSize(Vec3(w, 1, d));
    groundCollider->SetCenter(corner + Vec3(half.x, -0.5f, half.y));
  }
  // The walls are 1 thick and stand outside the rectangle: with a width of 10 the low x wall spans
  // -1 to 0 and the high x wall 10 to 11, measured from the corner.
  if (wallColliders.size() == 4) {
    const float h = wallHeight;
    struct Side {
      Vec3 size, centre;
    };
    const Side sides[4] = {
        {Vec3(1, h, d), Vec3(-0.5f, h * 0.5f, half.y)},     // low x
        {Vec3(w, h, 1), Vec3(half.x, h * 0.5f, d + 0.5f)},  // high z
        {Vec3(1, h, d), Vec3(w + 0.5f, h * 0.5f, half.y)},  // high x
        {Vec3(w, h, 1), Vec3(half.x, h * 0.5f, -0.5f)},     // low z
    };
    for (size_t i = 0; i < 4; ++i) {
      if (!wallColliders[i]) continue;
      wallColliders[i]->SetSize(sides[i].size);
      wallColliders[i]->SetCenter(corner + sides[i].centre);
    }
  }
}

void Ground::Update() {
  if (!isInitialized_) {
    Initialize();
    return;
  }
  // Levels are only built in play; the editing tools call RebuildMesh()
  // themselves when a ground changes.
  if (!(tileSize > 0) || !materialCopy_) return;
  aspectRatio_ = 1.0f / std::sin(Global::CameraRotation.x * engine::math::Deg2Rad);
  const float w = data.size.x, d = data.size.y;
  // At a pitch of 30 degrees the sine is 0.5 and the ratio 2, so a 10 by 10 floor with tileSize 1
  // repeats the texture 10 times across and 5 times in depth.
  materialCopy_->SetTextureScale("_MainTex", Vec2(w / tileSize, d / tileSize / aspectRatio_));
  materialCopy_->SetTextureOffset("_MainTex", tileOffset);
}

void Ground::OnDestroy() {
  if (!isInitialized_) return;
  if (meshFilter_) meshFilter_->mesh.reset();
  if (meshRenderer_) meshRenderer_->material.reset();
  mesh_.reset();
  materialCopy_.reset();
}

}  // namespace Ombrel::Items
