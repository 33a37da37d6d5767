#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Texture;

// Draws through the current OpenGL 3.3 core context: two shaders (written in
// the GLES 3.0 subset; untextured geometry samples nothing), one streamed
// vertex and index buffer, textures
// uploaded on first use and refreshed when they change. Filtered textures
// carry mipmaps; under a parallel projection every triangle is drawn from
// the one level per-pixel selection would pick for it (the nearest level,
// filtered linearly), so a software rasteriser skips choosing it per pixel.
// The triangles are drawn in the few calls `DrawOrder` groups them into.
class GlBackend : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // False when the shader could not be built (then it draws nothing).
  bool Ok() const { return textured_.id != 0; }
  bool IsNull() const override { return false; }
  void BeginFrame(int width, int height) override;
  void Clear(bool color, bool depth, const Color& c) override;
  void ClipDrawing(bool clipped, const Vec4& pixels) override;
  int Draw(const DrawEmitter& list, const Mat4& viewProjection, const Vec3& viewDirection,
           const Lighting& light) override;
  void Finish() override;

 private:
  static constexpr int kAllLevels = DrawOrder::kAllLevels;
  static constexpr int kUnset = -2;
  struct GpuTexture {
    unsigned id = 0;
    uint32_t version = 0;
    int levels = 1;      // mipmap levels; 1: none
    int level = kUnset;  // what sampling reads now: one level or kAllLevels
    Vec2 size{1, 1};     // of level 0, in texels
  };
  // Uploads a texture on first use and after a change.
  GpuTexture& TextureFor(const Texture* t);
  // Samples only `level` (or every level): the texture must be bound.
  static void SampleLevel(GpuTexture& g, int level);
  // Sets the scissor for a batch clipped (or not) to `clip`, within the
  // drawing's own clip; only when it changes.
  void Scissor(bool clipped, const Vec4& clip);
  // Draws the indices [from, to); the number of draw calls made.
  static int DrawRange(uint32_t from, uint32_t to);

  static constexpr size_t kTextureRoom = 512;
  std::vector<std::pair<uint64_t, GpuTexture>> textures_;  // by the texture's id
  DrawOrder order_;
  GpuTexture white_;
  Vec2 viewport_{1, 1};
  bool drawingClipped_ = false;
  Vec4 drawingClip_{0};
  bool scissor_ = false;
  Vec4 scissorRect_{0};
  // A linked shader and where its settings go.
  struct Program {
    unsigned id = 0;
    int viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, viewDir = -1, tex = -1;
    bool Link(const char* fragmentSource, const char* what);
    // Makes it current with the view and the light.
    void Set(const Mat4& vp, const Vec3& viewDirection, const Lighting& light) const;
  };
  Program textured_, plain_;  // plain: for untextured geometry (the textured one if it failed)
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace engine
