#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class Texture;

// Draws a polyline through its points as a flat ribbon turned towards the
// camera, its width and colour blended from start to end. Points are in world
// space, or in the object's space when `useWorldSpace` is off. A line of up
// to kReservedPoints points is set without allocating.
class LineRenderer : public Renderer {
 public:
  static constexpr size_t kReservedPoints = 2;

  LineRenderer() { points_.reserve(kReservedPoints); }
  void SetPositionCount(int n);
  int PositionCount() const { return static_cast<int>(points_.size()); }
  void SetPosition(int index, const Vec3& p);  // outside the count: ignored
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& p) { points_ = p; }

  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  std::shared_ptr<Texture> texture;  // along the line u runs 0..1, across v 0..1
  // The part of `texture` the line shows (x, y, width, height in texture
  // coordinates): u and v above run across it.
  Vec4 uvRect{0, 0, 1, 1};
  // Shows `sprite`'s rectangle of its texture (none: plain white).
  void SetSprite(const Sprite* sprite);

  void Emit(DrawEmitter& out, const Camera& camera) override;
  Vec3 SortPoint() const override;

 private:
  std::vector<Vec3> points_;
};

}  // namespace engine
