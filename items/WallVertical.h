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

// A wall running along the item's z axis (into the screen): a front face
// sprite (the wall's end, its node tilted about x towards the camera), a roof
// sprite lying on top and running back along z, a shadow sprite, and a box
// collider that blocks movement and sight. Its length along z is scaled so
// that one unit of size looks one unit long under the camera's pitch.
class WallVertical : public Plexa::DataItem<WallData> {
 public:
  engine::Ref<engine::BoxCollider> boxCollider;  // default: first in the sub-tree
  engine::Ref<engine::SpriteRenderer> spriteRendererFront;
  engine::Ref<engine::SpriteRenderer> spriteRendererRoof;
  engine::Ref<engine::SpriteRenderer> spriteRendererShadow;
  float zUnit = 1;                           // world length of one unit of size
  float boxColliderOffsetZ = 0.851266f;      // depth of the front face's top edge
  static constexpr float boxColliderSizeZ = 1.75f;  // collider depth added to the length
  float spriteRendererFrontSizeX = 0;        // natural size of the front sprite
  float spriteRendererFrontSizeY = 1.7467532f;
  static constexpr float spriteRendererShadowSizeYModifier = 0.635858f;  // shadow length added

  // Run after every payload read: initialize, then resize. The size keeps its sign.
  void OnDataUpdatedInEditor() override;

  void Start() override;

 private:
  void Initialize();
  void Resize();
};

}  // namespace Ombrel::Items
