/*
 * Lays a wall out after a payload read in a fixed order: normalise the size, check it, fit the
 * parts, stretch them. Start repeats only the fitting, so Initialize must leave an already
 * stretched length alone.
 */
#include "items/Wall.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "stage/LevelLimits.h"

namespace Ombrel::Items {

void Wall::OnDataUpdatedInEditor() {
  TakeSize();
  Plexa::LevelLimits::CheckSize(static_cast<float>(data.size), "wall length");
  Initialize();
  Resize();
}

void Wall::Start() { Initialize(); }

engine::BoxCollider* Wall::FindBoxCollider() {
  if (!boxCollider) boxCollider = GameObject().GetComponentInChildren<engine::BoxCollider>(true);
  return boxCollider.Get();
}

}  // namespace Ombrel::Items
