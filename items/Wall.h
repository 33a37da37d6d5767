#pragma once
#include "engine/core/Ref.h"
#include "items/WallData.h"
#include "stage/DataItem.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace Ombrel::Items {

// What both walls are: a level item with a length, a box collider that
// blocks movement and sight, an optional shadow sprite on the floor, laid
// out from its template's sprites at start and anew after every payload
// read. Each kind places its own sprites.
class Wall : public Plexa::DataItem<WallData> {
 public:
  engine::Ref<engine::BoxCollider> boxCollider;              // default: first in the sub-tree
  engine::Ref<engine::SpriteRenderer> spriteRendererShadow;  // optional

  // Run after every payload read: the size as the kind takes it, checked
  // against the level's limits, then the wall laid out at that length.
  void OnDataUpdatedInEditor() override;
  void Start() override;

 protected:
  // The size as read, made what this kind keeps (nothing by default).
  virtual void TakeSize() {}
  // The parts found and fitted to their sprites, whatever the length.
  virtual void Initialize() = 0;
  // The parts stretched to the length.
  virtual void Resize() = 0;
  // The box collider, found in the sub-tree when the template set none.
  engine::BoxCollider* FindBoxCollider();
};

}  // namespace Ombrel::Items
