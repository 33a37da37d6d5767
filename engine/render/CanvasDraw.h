#pragma once
#include "engine/render/DrawEmitter.h"

namespace engine {

class Component;

// What the render system draws of an interface canvas (the interface's
// `Canvas` is one), so that rendering needs nothing of the interface. A
// canvas registers itself with the RenderSystem while it is enabled; each
// frame the render system lays out the roots and asks them for their
// geometry: the screen-space ones over every camera, in sorting order, the
// world-space ones among a camera's transparent things.
class CanvasDraw {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  int registryIndex = -1;  // kept by the RenderSystem; -1 while not registered

  // The component it is: its object's layer is matched against a camera's
  // culling mask and its position sorts it among the transparent things.
  virtual Component& DrawnComponent() = 0;
  // Drawn over every camera in screen pixels; otherwise a rectangle in the
  // world.
  virtual bool IsScreenSpace() const = 0;
  // A canvas without a canvas above it; only roots are drawn (they draw what
  // is nested in them).
  virtual bool IsRoot() const = 0;
  // Lays out the whole tree (a screen canvas for a screen of this size, a
  // world canvas for its camera's).
  virtual void Layout(int screenWidth, int screenHeight) = 0;
  // Appends the geometry of every visible graphic; the number of graphics.
  virtual int EmitGraphics(DrawEmitter& out, RenderPass pass) = 0;

 protected:
  ~CanvasDraw() = default;
};

}  // namespace engine
