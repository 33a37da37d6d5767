#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

// Low-poly shapes for characters and props, centred on the origin (the
// capsule, cylinder and cone stand on y = 0 when `onGround`), with normals.
class Primitives {
 public:
  static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  // Total height includes the two half-sphere caps.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int rings = 4,
                                       bool onGround = false);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                        bool onGround = false);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 12,
                                    bool onGround = false);
  // In the x-y plane, facing -z, uv (0,0) at the bottom-left.
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
  // In the x-z plane, facing up, uv (0,0) at the (-x, -z) corner.
  static std::shared_ptr<Mesh> Plane(float width = 1, float depth = 1);
};

}  // namespace engine
