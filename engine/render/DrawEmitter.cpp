/*
 * Appends vertices and triangle indices to two shared buffers and records which index range
 * belongs to which batch. Use picks the batch that the following triangles extend; SetClip closes
 * it when the clip changes, so Use must be called again before more textured triangles. Batches
 * hold their textures by plain pointer, so a texture must outlive the drawing of the list.
 */
#include "engine/render/DrawEmitter.h"

namespace engine {

DrawEmitter::DrawEmitter() {
  vertices_.reserve(kInitialVertices);
  indices_.reserve(kInitialIndices);
  batches_.reserve(kInitialBatches);
}

void DrawEmitter::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  open_ = false;
  clipped_ = false;
  clip_ = Vec4(0);
}

void DrawEmitter::SetClip(const Vec4* clip) {
  const bool clipped = clip != nullptr;
  const Vec4 rect = clip ? *clip : Vec4(0);
  if (clipped == clipped_ && rect == clip_) return;
  clipped_ = clipped, clip_ = rect;
  open_ = false;
}

void DrawEmitter::Use(const Texture* texture, RenderPass pass, bool cullBack) {
  if (open_ && texture == texture_ && pass == pass_ && cullBack == cull_) return;
  // An empty batch left open is reused rather than kept.
  if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
  // After a clip change that was undone, or the removal of an empty batch, the last batch may fit
  // again. It can be continued because its index range ends where the buffer ends.
  if (!batches_.empty() && batches_.back().texture == texture && batches_.back().pass == pass &&
      batches_.back().cullBack == cullBack && batches_.back().clipped == clipped_ && batches_.back().clip == clip_) {
    texture_ = texture, pass_ = pass, cull_ = cullBack, open_ = true;
    return;
  }
  DrawBatch b;
  b.texture = texture;
  b.pass = pass;
  b.cullBack = cullBack;
  b.clipped = clipped_;
  b.clip = clip_;
  b.firstIndex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(b);
  texture_ = texture, pass_ = pass, cull_ = cullBack, open_ = true;
}

uint32_t DrawEmitter::Add(const Vertex& v) {
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

uint32_t DrawEmitter::AddVertices(const Vertex* v, size_t count) {
  const uint32_t first = VertexCount();
  vertices_.insert(vertices_.end(), v, v + count);
  return first;
}

void DrawEmitter::Triangles(const uint32_t* indices, size_t count, uint32_t base) {
  // With no open batch, as after Clear or a changed clip, triangles go into an untextured
  // transparent one.
  if (!open_) Use(nullptr, RenderPass::Transparent);
  // A trailing partial triangle is dropped: 8 indices become 6. DrawOrder divides batch positions
  // by 3, so they must stay multiples of 3.
  count -= count % 3;
  const size_t at = indices_.size();
  indices_.resize(at + count);
  uint32_t* out = indices_.data() + at;
  for (size_t i = 0; i < count; ++i) out[i] = base + indices[i];
  batches_.back().indexCount += static_cast<uint32_t>(count);
}

void DrawEmitter::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  if (!open_) Use(nullptr, RenderPass::Transparent);
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  batches_.back().indexCount += 3;
}

void DrawEmitter::Quad(const Vec3 p[4], const Vec2 uv[4], const Vec4& color, const Vec3& normal) {
  const Vec4 colors[4] = {color, color, color, color};
  Quad(p, uv, colors, normal);
}

void DrawEmitter::Quad(const Vec3 p[4], const Vec2 uv[4], const Vec4 colors[4], const Vec3& normal) {
  const uint32_t base = VertexCount();
  for (int i = 0; i < 4; ++i) vertices_.push_back(Vertex{p[i], normal, uv[i], colors[i]});
  // Triangles 0, 1, 2 and 0, 2, 3 share a diagonal and keep the corners' winding.
  Triangle(base, base + 1, base + 2);
  Triangle(base, base + 2, base + 3);
}

}  // namespace engine
