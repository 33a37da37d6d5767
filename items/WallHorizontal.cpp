/*
 * Fits the face to its sprite's natural height, then stretches face, collider and shadow to the
 * payload's length. The two steps divide the face's size between them: Initialize sets the height
 * and keeps the width, Resize does the reverse.
 */
#include "items/WallHorizontal.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Ombrel::Items {

using engine::Vec2;
using engine::Vec3;

// Runs before the limit check, which therefore sees the positive length: -3 is checked as 3.
void WallHorizontal::TakeSize() {
  // The most negative size has no positive counterpart; the longest wall
  // stands in for it.
  if (data.size < 0) data.size = data.size == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                                   : -data.size;
}

void WallHorizontal::Initialize() {
  // Comes before the early return, so a wall without a face sprite still gets its collider
  // stretched.
  FindBoxCollider();
  if (!spriteRenderer) spriteRenderer = GameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  if (!spriteRenderer || !spriteRenderer->GetSprite()) return;
  spriteRendererSizeY = spriteRenderer->GetSprite()->NaturalSize().y;
  spriteRenderer->SetSize(Vec2(spriteRenderer->Size().x, spriteRendererSizeY));
}

void WallHorizontal::Resize() {
  const float length = static_cast<float>(data.size);
  if (boxCollider) {
    const Vec3 s = boxCollider->Size();
    boxCollider->SetSize(Vec3(length, s.y, s.z));
  }
  if (!spriteRenderer) return;
  const float height = spriteRenderer->Size().y;
  spriteRenderer->SetSize(Vec2(length, height));
  if (spriteRendererShadow) {
    spriteRendererShadow->SetSize(Vec2(shadowProjectionSize + length, height));
    engine::Transform& t = spriteRendererShadow->GetTransform();
    Vec3 p = t.LocalPosition();
    // A wall of length 1 has no shift; with the default multiplier, length 5 moves the shadow by
    // 0.085 * 4 = 0.34.
    p.x = shadowProjectionOffsetMultiplier * (spriteRenderer->Size().x - 1);
    t.SetLocalPosition(p);
  }
}

}  // namespace Ombrel::Items
