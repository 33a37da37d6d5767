#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/DataItem.h"

namespace engine {
class BoxCollider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace Ombrel::Items {

// The payload of a Ground (its `Data`).
struct GroundData {
  engine::Vec2 size{0, 0};  // width along x, depth along z
  template <class V>
  void Visit(V& v) {
    v("size", size);
  }
};

// A rectangular floor. From the size in its payload it builds a flat quad,
// tiles the floor texture so the tiles look square under the pitched game
// camera, and sizes an optional floor slab and an optional ring of four
// boundary walls around the rectangle. The mesh and the material copy are the
// ground's own and go with it.
class Ground : public Plexa::DataItem<GroundData> {
 public:
  // Template settings.
  std::shared_ptr<engine::Material> material;  // copied per ground
  engine::Vec2 offset{0, 0};                   // first corner in local x, z
  float tileSize = 1;                          // tiling is off when not above 0
  engine::Vec2 tileOffset{0, 0};               // texture offset in tiles (the fraction matters)
  float wallHeight = 5;                        // world units: height of the boundary walls' colliders
  engine::Ref<engine::BoxCollider> groundCollider;
  std::vector<engine::Ref<engine::BoxCollider>> wallColliders;  // used only with exactly 4

  // Rebuilds the quad and the colliders from `data`, `offset`, `wallHeight`.
  void RebuildMesh();

  bool IsInitialized() const { return isInitialized_; }
  // The material copy the renderer draws with (null until initialized).
  const std::shared_ptr<engine::Material>& MaterialCopy() const { return materialCopy_; }
  // Height over width of a tile on the floor that looks square on screen.
  float AspectRatio() const { return aspectRatio_; }

  // Refuses a floor larger than a level may hold (Plexa::LevelLimits).
  void OnDataUpdatedInEditor() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Initialize();
  void ApplyTiling();

  bool isInitialized_ = false;
  engine::Ref<engine::MeshFilter> meshFilter_;
  engine::Ref<engine::MeshRenderer> meshRenderer_;
  std::shared_ptr<engine::Mesh> mesh_;  // the mesh this ground made
  std::shared_ptr<engine::Material> materialCopy_;
  float aspectRatio_ = 1;
  // Buffers kept so a rebuild reuses their storage.
  std::vector<engine::Vec3> vertices_;
  std::vector<engine::Vec2> uvs_;
  std::vector<uint32_t> triangles_;
};

}  // namespace Ombrel::Items
