#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class DrawEmitter;
class Texture;

// Sorting layers, drawn in this order among transparent things (higher
// numbers later, on top). Within a layer the sorting order decides, then the
// distance from the camera (farther first).
namespace sorting {
constexpr int Floor = -100;    // ground decals, grass
constexpr int Shadow = -50;    // shadows lying on the floor
constexpr int Cone = -25;      // view cones on the floor
constexpr int Default = 0;     // walls, characters, props
constexpr int Marker = 100;    // indicators, health bars, numbers over actors
}  // namespace sorting

// Base of every component that draws in the world. It registers with the
// Runtime's RenderSystem while enabled; each frame the system asks it for
// geometry through Emit.
class Renderer : public Component {
 public:
  int sortingLayer = sorting::Default;
  int sortingOrder = 0;
  // Hidden renderers stay registered but draw nothing.
  bool visible = true;

  void OnEnable() override;
  void OnDisable() override;

  // Appends this renderer's geometry for `camera`.
  virtual void Emit(DrawEmitter& out, const Camera& camera) = 0;
  // Transparent things are drawn after the opaque ones, sorted; opaque ones
  // write depth.
  virtual bool IsTransparent() const { return true; }
  // The point whose distance from the camera orders it among equals.
  virtual Vec3 SortPoint() const;
  // The texture its geometry draws with (opaque things are grouped by it).
  virtual const Texture* MainTexture() const { return nullptr; }

  int registryIndex = -1;  // kept by the RenderSystem
};

}  // namespace engine
