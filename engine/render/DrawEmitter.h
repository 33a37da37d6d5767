#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Vertex.h"

namespace engine {

class Texture;

// How a batch is drawn.
enum class RenderPass : uint8_t {
  Opaque,       // depth tested and written, no blending
  Transparent,  // depth tested, not written, alpha blended
  Overlay,      // interface: no depth, alpha blended, pixel coordinates
};

// A run of triangles that share a texture and a pass: one draw call.
struct DrawBatch {
  const Texture* texture = nullptr;  // none: plain white
  RenderPass pass = RenderPass::Opaque;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Faces turned away from the camera are skipped (closed opaque meshes).
  bool cullBack = false;
  // Only pixels inside `clip` (x, y, width, height from the bottom-left of
  // the target) are drawn.
  bool clipped = false;
  Vec4 clip{0, 0, 0, 0};
};

// Collects the frame's geometry into one vertex and index buffer, merging
// consecutive geometry of the same texture and pass into one batch. The
// buffers keep their capacity from frame to frame and start with room for a
// busy level's frame (a bigger frame grows them once, to twice what it needs).
class DrawEmitter {
 public:
  static constexpr size_t kInitialVertices = 16384;
  static constexpr size_t kInitialIndices = 24576;
  static constexpr size_t kInitialBatches = 256;

  DrawEmitter();
  void Clear();
  // Starts (or continues) the batch for this texture and pass; `cullBack`
  // skips the faces turned away from the camera (counter-clockwise is front).
  void Use(const Texture* texture, RenderPass pass, bool cullBack = false);
  // The pixel rectangle that batches started from now on are clipped to
  // (x, y, width, height from the bottom-left), or none; a change starts a
  // new batch at the next Use.
  void SetClip(const Vec4* clip);
  // Appends a vertex; the index to use in triangles.
  uint32_t Add(const Vertex& v);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // Appends `count` vertices at once; the index of the first.
  uint32_t AddVertices(const Vertex* v, size_t count);
  // Appends `count` / 3 triangles of indices given relative to `base`.
  void Triangles(const uint32_t* indices, size_t count, uint32_t base);
  // A quad from four corners given counter-clockwise (bottom-left first).
  void Quad(const Vec3 p[4], const Vec2 uv[4], const Vec4& color, const Vec3& normal = Vec3(0));
  // The same with a colour per corner.
  void Quad(const Vec3 p[4], const Vec2 uv[4], const Vec4 colors[4], const Vec3& normal = Vec3(0));
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  uint32_t VertexCount() const { return static_cast<uint32_t>(vertices_.size()); }

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<DrawBatch> batches_;
  const Texture* texture_ = nullptr;
  RenderPass pass_ = RenderPass::Opaque;
  bool cull_ = false;
  bool open_ = false;
  bool clipped_ = false;
  Vec4 clip_{0, 0, 0, 0};
};

}  // namespace engine
