#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CanvasDraw.h"
#include "engine/render/DrawEmitter.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Graphic;

// The root of an interface tree. A screen-space canvas covers the screen in
// pixels (scaled by its scale factor) and is drawn over every camera; a
// world-space canvas is a rectangle in the world, drawn and sorted with the
// transparent things. Its graphics draw in tree order (depth-first, in child
// order): later ones on top. Up to kReservedGraphics graphics at once draw
// without allocating (room made when it wakes).
class Canvas : public Component, public CanvasDraw {
 public:
  static constexpr size_t kReservedGraphics = 256;

  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // sortingLayer, sortingOrder: see CanvasDraw.
  // With a reference resolution the screen canvas scales so that it stays
  // that size in its units, matching the width (0) or the height (1) or a
  // blend between them in log space.
  Vec2 referenceResolution{0, 0};
  float matchWidthOrHeight = 0;
  // MatchWidthOrHeight: as above. Expand: the reference is first turned to
  // the screen's orientation (its longer side along the screen's longer
  // side; a square screen counts as upright), then the scale is the smaller
  // of the two ratios, so the canvas is at least the turned reference in
  // both directions and nothing laid out inside the reference leaves the
  // screen, upright, lying or resized.
  enum class ScaleMode { MatchWidthOrHeight, Expand };
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  float ScaleFactor() const { return scaleFactor_; }
  // The scale factor of a screen canvas with these settings on a screen of
  // this size (1 without a reference resolution).
  static float ScaleFor(int screenWidth, int screenHeight, Vec2 reference, float match, ScaleMode mode);
  Component& DrawnComponent() override { return *this; }
  bool IsScreenSpace() const override { return renderMode == RenderMode::ScreenSpaceOverlay; }
  // A canvas without an enabled canvas above it.
  bool IsRoot() const override;
  // Lays out the whole tree (a screen canvas for a screen of this size).
  void Layout(int screenWidth, int screenHeight) override;
  // Appends the geometry of every visible graphic; the number of graphics.
  int EmitGraphics(DrawEmitter& out, RenderPass pass) override;
  // The visible raycast-target graphics, in drawing order.
  void RaycastTargets(std::vector<Graphic*>& out) const;

 private:
  float scaleFactor_ = 1;
  std::vector<Graphic*> scratch_;
};

}  // namespace engine
