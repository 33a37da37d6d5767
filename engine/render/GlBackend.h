#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

class Texture;

// Draws through the current OpenGL 3.3 core context: one shader (written in
// the GLES 3.0 subset), one streamed vertex and index buffer, textures
// uploaded on first use and refreshed when they change.
class GlBackend : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // False when the shader could not be built (then it draws nothing).
  bool Ok() const { return program_ != 0; }
  bool IsNull() const override { return false; }
  void BeginFrame(int width, int height) override;
  void Clear(bool color, bool depth, const Color& c) override;
  int Draw(const DrawEmitter& list, const Mat4& viewProjection, const Vec3& viewDirection,
           const Lighting& light) override;
  void Finish() override;

 private:
  unsigned TextureFor(const Texture* t);
  struct GpuTexture {
    unsigned id = 0;
    uint32_t version = 0;
  };
  std::unordered_map<uint64_t, GpuTexture> textures_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int locViewProj_ = -1, locLightDir_ = -1, locLightColor_ = -1, locAmbient_ = -1, locViewDir_ = -1, locTex_ = -1;
};

}  // namespace engine
