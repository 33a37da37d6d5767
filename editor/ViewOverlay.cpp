/*
 * Draws shapes as line pieces taken from a growing pool. Every shape ends in Line, which takes its
 * piece from Next; used_ counts the pieces taken this frame and marks where the leftovers begin.
 * Begin must come before the first shape and End after the last.
 */
#include "editor/ViewOverlay.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace Ombrel::Editor {

// Only rewinds the count: last frame's pieces stay visible until they are reused or End hides
// them.
void ViewOverlay::Begin() { used_ = 0; }

engine::LineRenderer& ViewOverlay::Next() {
  // The pool grows only when every piece is taken, so it settles at the size of the busiest frame.
  if (used_ == lines_.size()) {
    engine::Object* o = engine::Object::Create("OverlayLine", &GameObject());
    auto* line = o->AddComponent<engine::LineRenderer>();
    line->sortingLayer = engine::sorting::Marker;
    lines_.push_back(line);
  }
  engine::LineRenderer* line = lines_[used_++];
  line->visible = true;
  // Set again on reuse, since GridLine may have left this piece on the Floor layer.
  line->sortingLayer = engine::sorting::Marker;
  return *line;
}

void ViewOverlay::GridLine(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color) {
  Line(a, b, width, color, 0.005f);
  // Must follow Line, which takes the piece and puts it on the Marker layer.
  lines_[used_ - 1]->sortingLayer = engine::sorting::Floor;
}

void ViewOverlay::Line(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color, float height) {
  engine::LineRenderer& line = Next();
  line.SetPositionCount(2);
  line.SetPosition(0, engine::Vec3(a.x, height, a.y));
  line.SetPosition(1, engine::Vec3(b.x, height, b.y));
  line.startWidth = line.endWidth = width;
  line.startColor = line.endColor = color;
}

void ViewOverlay::Box(engine::Vec2 min, engine::Vec2 max, float width, const engine::Color& color) {
  Line(min, engine::Vec2(max.x, min.y), width, color);
  Line(engine::Vec2(max.x, min.y), max, width, color);
  Line(max, engine::Vec2(min.x, max.y), width, color);
  Line(engine::Vec2(min.x, max.y), min, width, color);
}

void ViewOverlay::Ring(engine::Vec2 centre, float radius, float width, const engine::Color& color, int sides) {
  constexpr float kTau = 6.2831853f;
  for (int i = 0; i < sides; ++i) {
    // Multiplying by kTau first keeps the division in floats. With 20 sides each step is 18
    // degrees, starting at +z and turning towards +x.
    const float a0 = kTau * i / sides, a1 = kTau * (i + 1) / sides;
    Line(centre + radius * engine::Vec2(std::sin(a0), std::cos(a0)),
         centre + radius * engine::Vec2(std::sin(a1), std::cos(a1)), width, color);
  }
}

void ViewOverlay::Dot(engine::Vec2 centre, float side, const engine::Color& color) {
  // One wide line: a square of `side`.
  Line(centre - engine::Vec2(side * 0.5f, 0), centre + engine::Vec2(side * 0.5f, 0), side, color, kHeight * 2);
}

void ViewOverlay::Arrow(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color) {
  Line(a, b, width, color);
  const engine::Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // The shaft is already drawn; a head would need a direction, and dividing by a length near 0
  // gives none.
  if (len < 1e-4f) return;
  const engine::Vec2 u = d / len, n(-u.y, u.x);
  // The head is 0.4 of the length up to 0.35: an arrow of 0.5 gets 0.2, one of 2 gets 0.35.
  const float head = std::min(0.35f, len * 0.4f);
  Line(b, b - u * head + n * head * 0.6f, width, color);
  Line(b, b - u * head - n * head * 0.6f, width, color);
}

void ViewOverlay::End() {
  for (size_t i = used_; i < lines_.size(); ++i) lines_[i]->visible = false;
}

}  // namespace Ombrel::Editor
