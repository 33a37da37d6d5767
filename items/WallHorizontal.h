#pragma once
#include "items/Wall.h"

namespace Ombrel::Items {

// A wall running along the item's x axis (left to right on screen): one
// stretchable face sprite of fixed height whose width is the wall's length,
// a stretchable shadow on the floor, and a box collider that blocks movement
// and sight. The length comes from the payload in whole units.
class WallHorizontal : public Wall {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;       // the face; default: first in the sub-tree
  float shadowProjectionSize = 0;  // world units the shadow runs beyond the wall's length; negative shortens it
  float shadowProjectionOffsetMultiplier = 0.085f;  // world units the shadow shifts along x per unit of length beyond the first
  float spriteRendererSizeY = 1.7467532f;  // world units: the face's drawn height, taken from its sprite at start

 protected:
  void TakeSize() override;  // a negative size is taken as its absolute value
  void Initialize() override;
  void Resize() override;
};

}  // namespace Ombrel::Items
