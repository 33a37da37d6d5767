#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class LineRenderer;
}

namespace Ombrel::Editor {

// What the editor draws over the level in the world: the grid, outlines,
// handles, routes and paths, as flat lines a little above the floor. Lines
// are given anew every frame between Begin and End; the pieces are kept and
// reused.
class ViewOverlay : public engine::Component {
 public:
  static constexpr float kHeight = 0.03f;  // above the floor

  void Begin();
  // A straight line on the ground (y = height) from a to b (x, z).
  void Line(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color, float height = kHeight);
  // A line of the grid: drawn with the floor, under everything standing on it.
  void GridLine(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color);
  // The outline of a rectangle of the ground.
  void Box(engine::Vec2 min, engine::Vec2 max, float width, const engine::Color& color);
  // A ring of `radius` round `centre`, as a polygon of `sides` sides.
  void Ring(engine::Vec2 centre, float radius, float width, const engine::Color& color, int sides = 20);
  // A filled square marker (a handle) of `side` units.
  void Dot(engine::Vec2 centre, float side, const engine::Color& color);
  // An arrow from `a` to `b` with a head.
  void Arrow(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color);
  void End();

 private:
  engine::LineRenderer& Next();
  std::vector<engine::LineRenderer*> lines_;
  size_t used_ = 0;
};

}  // namespace Ombrel::Editor
