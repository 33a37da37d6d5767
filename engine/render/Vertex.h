#pragma once
#include "engine/core/Math.h"

namespace engine {

// One vertex of the renderer's batched geometry, already in world space (or
// canvas pixels for the interface). A zero normal draws unlit.
struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec2 uv{0, 0};
  Vec4 color{1, 1, 1, 1};
};

}  // namespace engine
