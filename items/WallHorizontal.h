#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "items/WallData.h"
#include "stage/DataItem.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace Ombrel::Items {

// A wall running along the item's x axis (left to right on screen): one
// stretchable face sprite of fixed height whose width is the wall's length,
// a stretchable shadow on the floor, and a box collider that blocks movement
// and sight. The length comes from the payload in whole units.
class WallHorizontal : public Plexa::DataItem<WallData> {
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
