#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "stage/DataItem.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace Ombrel::Items {

// The payload of a WallHorizontal (its `Data`).
struct WallHorizontalData {
  int32_t size = 1;  // length along x in world units
  template <class V>
  void Visit(V& v) {
    v("size", size);
  }
};

// A wall running along the item's x axis (left to right on screen): one
// stretchable face sprite of fixed height whose width is the wall's length,
// a stretchable shadow on the floor, and a box collider that blocks movement
// and sight. The length comes from the payload in whole units.
class WallHorizontal : public Plexa::DataItem<WallHorizontalData> {
 public:
  engine::Ref<engine::BoxCollider> boxCollider;             // default: first in the sub-tree
  engine::Ref<engine::SpriteRenderer> spriteRenderer;       // the face; default: first in the sub-tree
  engine::Ref<engine::SpriteRenderer> spriteRendererShadow;  // optional
  float shadowProjectionSize = 0;               // shadow length beyond the wall's
  float shadowProjectionOffsetMultiplier = 0.085f;  // shadow shift along x per unit beyond the first
  float spriteRendererSizeY = 1.7467532f;        // the face's drawn height, from its sprite

  // Run after every payload read: a negative size is taken as its absolute value; then initialize, resize.
  void OnDataUpdatedInEditor() override;

  void Start() override;

 private:
  void Initialize();
  void Resize();
};

}  // namespace Ombrel::Items
