#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

#include "engine/render/Renderer.h"

namespace engine {

class Material;
class Mesh;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object with its material: lit (one
// directional light plus ambient) and depth tested, or unlit; opaque, or
// transparent (sorted with the sprites) when the material says so. The
// world-space vertices are kept from frame to frame and worked out again only
// when the transform, the mesh or the material's colour, lighting or texture
// placement changed; room for them is made when the renderer is enabled.
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Material> material;

  void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }
  void Emit(DrawEmitter& out, const Camera& camera) override;
  bool IsTransparent() const override;
  const Texture* MainTexture() const override;
  // Whether the faces turned away from the camera can be skipped: an opaque
  // closed mesh that is not mirrored by its transform.
  bool CullsBackFaces();

  void OnEnable() override;

 private:
  // Works the world-space vertices out again when what they come from changed.
  void Refresh(const Mesh& mesh, const Mat4& m);
  MeshFilter* filter_ = nullptr;
  struct WorldVertices {
    std::shared_ptr<const Mesh> mesh;  // kept, so its address is never another mesh's
    uint32_t meshVersion = 0;
    uint64_t transformVersion = 0;
    const Material* material = nullptr;
    Vec4 color{1};
    Vec2 scale{1}, offset{0};
    bool lit = true;
    bool valid = false;
    std::vector<Vertex> vertices;
  } world_;
};

}  // namespace engine
