#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing: the back end of runs without a GL context. It reports the
// draw calls a GL back end would make, so headless runs can be checked.
class NullBackend : public RenderBackend {
 public:
  bool IsNull() const override { return true; }
  void BeginFrame(int, int) override {}
  void Clear(bool, bool, const Color&) override {}
  int Draw(const DrawEmitter& list, const Mat4& viewProjection, const Vec3& viewDirection,
           const Lighting& light) override;
};

}  // namespace engine
