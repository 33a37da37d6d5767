#pragma once
#include "items/Wall.h"

namespace Ombrel::Items {

// A wall running along the item's z axis (into the screen): a front face
// sprite (the wall's end, its node tilted about x towards the camera), a roof
// sprite lying on top and running back along z, a shadow sprite, and a box
// collider that blocks movement and sight. Its length along z is scaled so
// that one unit of size looks one unit long under the camera's pitch.
class WallVertical : public Wall {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRendererFront;
  engine::Ref<engine::SpriteRenderer> spriteRendererRoof;
  float zUnit = 1;  // world units along z per unit of size (1 / sin of the camera's pitch, worked out at start)
  float boxColliderOffsetZ = 0.851266f;  // world units: depth of the front face's top edge, from its tilt
  static constexpr float boxColliderSizeZ = 1.75f;  // world units of collider depth added to the length
  float spriteRendererFrontSizeX = 0;  // world units: the front sprite's natural width (0 until start)
  float spriteRendererFrontSizeY = 1.7467532f;  // world units: its natural height
  static constexpr float spriteRendererShadowSizeYModifier = 0.635858f;  // world units of shadow added to the length

 protected:
  void Initialize() override;  // the size keeps its sign
  void Resize() override;
};

}  // namespace Ombrel::Items
