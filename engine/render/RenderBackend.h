#pragma once
#include "engine/core/Math.h"

namespace engine {

class DrawEmitter;

// Light of the world's lit meshes: one directional light plus ambient.
struct Lighting {
  Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));  // the way the light travels
  Color color{0.85f, 0.82f, 0.76f, 1};
  Color ambient{0.42f, 0.44f, 0.5f, 1};
};

// What the renderer draws through: GL, or nothing at all (headless runs).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool IsNull() const = 0;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void Clear(bool color, bool depth, const Color& c) = 0;
  // Until it is lifted (`clipped` false) or the next frame begins, draws
  // touch only `pixels` (x, y from the bottom left, width, height) of the
  // target; a batch's own clip rectangle applies within it. Clears are
  // whole either way.
  virtual void ClipDrawing(bool clipped, const Vec4& pixels) { (void)clipped, (void)pixels; }
  // Draws every batch of `list`; returns the number of draw calls made.
  virtual int Draw(const DrawEmitter& list, const Mat4& viewProjection, const Vec3& viewDirection,
                   const Lighting& light) = 0;
  // Waits until everything asked for has been drawn.
  virtual void Finish() {}
};

}  // namespace engine
