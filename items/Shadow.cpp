/*
 * Fills an empty sprite reference from its own object, then overwrites that sprite's colour;
 * without a sprite nothing happens.
 */
#include "items/Shadow.h"

#include "actors/Global.h"
#include "engine/render/SpriteRenderer.h"

namespace Ombrel {

void Shadow::Reset() {
  if (!shadowSprite) shadowSprite = GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = shadowSprite.Get()) r->color = engine::Color(0, 0, 0, Global::ShadowAlpha);
}

}  // namespace Ombrel
