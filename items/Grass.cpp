/*
 * Scales one sprite to the payload size: each payload read checks the limits first, then
 * Initialize sets the drawn size.
 */
#include "items/Grass.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/LevelLimits.h"

namespace Ombrel::Items {

void Grass::OnDataUpdatedInEditor() {
  Plexa::LevelLimits::CheckSize(data.size.x, "grass patch width");
  Plexa::LevelLimits::CheckSize(data.size.y, "grass patch depth");
  Initialize();
}

void Grass::Reset() {
  data = Data{};
  data.size = engine::Vec2(1, 1);
  Initialize();
}

void Grass::Initialize() {
  engine::SpriteRenderer* r = spriteRenderer.Get();
  if (!r || !r->GetSprite()) return;
  // A natural size of (2, 1) with data.size (3, 4) draws 6 by 4.
  r->SetSize(r->GetSprite()->NaturalSize() * data.size);
}

}  // namespace Ombrel::Items
