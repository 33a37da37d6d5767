/*
 * Hands a mesh to the draw list as world-space vertices. Emit finds the mesh through the filter,
 * chooses the pass and culling, lets Refresh bring the kept vertices up to date, then adds them
 * with the mesh's triangles. Refresh compares everything the vertices were built from with the
 * current values and returns early if nothing differs.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

// An alpha below 1 in the material's colour is enough; alpha in the mesh's vertex colours is not
// looked at.
bool MeshRenderer::IsTransparent() const { return material && (material->transparent || material->color.a < 1); }

const Texture* MeshRenderer::MainTexture() const { return material ? material->mainTexture.get() : nullptr; }

// Emit makes the same decision from the same conditions, so a change to one belongs in the other
// too.
bool MeshRenderer::CullsBackFaces() {
  if (!filter_ || filter_->IsDestroying()) filter_ = GetComponent<MeshFilter>();
  if (!filter_ || !filter_->mesh || !filter_->mesh->closed || IsTransparent()) return false;
  // A mirroring transform turns the winding over.
  return glm::determinant(glm::mat3(GetTransform().LocalToWorld())) > 0;
}

void MeshRenderer::Emit(DrawEmitter& out, const Camera& /*camera*/) {
  if (!filter_ || filter_->IsDestroying()) filter_ = GetComponent<MeshFilter>();
  if (!filter_ || !filter_->mesh) return;
  const Mesh& mesh = *filter_->mesh;
  const auto& verts = mesh.Vertices();
  const auto& tris = mesh.Triangles();
  if (verts.empty() || tris.empty()) return;
  const Material* mat = material.get();
  const Texture* tex = mat ? mat->mainTexture.get() : nullptr;
  const Mat4 m = GetTransform().LocalToWorld();
  const bool transparent = IsTransparent();
  // A mirroring transform turns the winding over, so those are drawn whole.
  const bool cull = mesh.closed && !transparent && glm::determinant(glm::mat3(m)) > 0;
  out.Use(tex, transparent ? RenderPass::Transparent : RenderPass::Opaque, cull);
  Refresh(mesh, m);
  // The mesh's indices count from its own first vertex, so they go in together with the place
  // where this copy starts in the list.
  const uint32_t base = out.AddVertices(world_.vertices.data(), world_.vertices.size());
  out.Triangles(tris.data(), tris.size(), base);
}

void MeshRenderer::OnEnable() {
  Renderer::OnEnable();
  if (!filter_ || filter_->IsDestroying()) filter_ = GetComponent<MeshFilter>();
  if (filter_ && filter_->mesh) world_.vertices.reserve(filter_->mesh->Vertices().size());
}

void MeshRenderer::Refresh(const Mesh& mesh, const Mat4& m) {
  const Material* mat = material.get();
  const Vec4 color = mat ? mat->color.ToVec4() : Vec4(1);
  const bool lit = !mat || mat->lit;
  const Vec2 scale = mat ? mat->mainTextureScale : Vec2(1), offset = mat ? mat->mainTextureOffset : Vec2(0);
  const uint64_t tv = GetTransform().Version();
  WorldVertices& w = world_;
  // The material's settings are compared by value as well as its address, because they can be
  // edited in place and carry no version number.
  if (w.valid && w.mesh.get() == &mesh && w.meshVersion == mesh.Version() && w.transformVersion == tv &&
      w.material == mat && w.color == color && w.lit == lit && w.scale == scale && w.offset == offset)
    return;
  w.mesh = filter_->mesh;
  w.meshVersion = mesh.Version();
  w.transformVersion = tv;
  w.material = mat;
  w.color = color;
  w.lit = lit;
  w.scale = scale;
  w.offset = offset;
  w.valid = true;

  // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
  // turns the normal (1, 1, 0) into (0.5, 1, 0) and the surface direction (1, -1, 0) into (2, -1,
  // 0), still at right angles.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  const auto& verts = mesh.Vertices();
  const auto& uvs = mesh.UVs();
  const auto& normals = mesh.Normals();
  const auto& colors = mesh.Colors();
  // A list is used only when it has one entry per vertex; otherwise uv is zero, lit normals point
  // up and the material's colour stands alone.
  const bool hasUv = uvs.size() == verts.size(), hasN = normals.size() == verts.size(),
             hasC = colors.size() == verts.size();
  w.vertices.resize(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    Vertex& v = w.vertices[i];
    v.position = Vec3(m * Vec4(verts[i], 1));
    v.normal = lit ? (hasN ? math::Normalized(nm * normals[i]) : Vec3(0, 1, 0)) : Vec3(0);
    v.uv = hasUv ? uvs[i] * scale + offset : Vec2(0);
    v.color = hasC ? color * colors[i].ToVec4() : color;
  }
}

}  // namespace engine
