#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Material;
class MeshFilter;

// Draws the mesh of the MeshFilter on its object with its material: lit (one
// directional light plus ambient) and depth tested, or unlit; opaque, or
// transparent (sorted with the sprites) when the material says so.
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

 private:
  MeshFilter* filter_ = nullptr;
};

}  // namespace engine
