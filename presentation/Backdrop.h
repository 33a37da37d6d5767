#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
}  // namespace engine
namespace Plexa {
class Stage;
}  // namespace Plexa

namespace Ombrel {

namespace Items {
class Ground;
}  // namespace Items

// The ground outside the level: a square of `size` world units on its
// object's x-z plane (centred on the object, which lies under the floor),
// its texture repeating every `slab` units from the square's corner. Until
// the stage is ready, and whenever it has no floor, the square is whole;
// once the stage's floor (the first Ground among its items) is up, the
// square becomes a frame of four slabs around a hole `hole` units inside
// the floor's rectangle, so no pixel under the floor is drawn twice, and the
// frame follows the floor when it changes. The texture stays where it was in
// the world. Needs a MeshFilter on its object; a floor that is turned or
// smaller than the margins keeps the square whole. Laying out allocates;
// a frame with nothing changed allocates nothing.
class Backdrop : public engine::Component {
 public:
  float size = 600;
  float slab = 4;
  float hole = 0.5f;
  engine::Ref<Plexa::Stage> stage;

  // The floor's rectangle (x0, z0, x1, z1, world units) the hole is cut
  // from; zero-sized while the square is whole.
  engine::Vec4 Hole() const { return laidOut_; }

  void Start() override;
  void LateUpdate() override;

 private:
  // The floor's rectangle in world x-z (x0, z0, x1, z1); false when there is
  // none fit to cut a hole for.
  bool FloorRect(engine::Vec4& rect);
  void Lay(const engine::Vec4& floor);

  engine::Ref<Items::Ground> ground_;
  engine::Vec4 laidOut_{0};
  std::shared_ptr<engine::Mesh> mesh_;
  std::vector<engine::Vec3> vertices_, normals_;
  std::vector<engine::Vec2> uvs_;
  std::vector<uint32_t> triangles_;
};

}  // namespace Ombrel
