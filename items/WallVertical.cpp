/*
 * Works out the depth scale from the camera's pitch, places the roof at the top edge of the tilted
 * front face, and then stretches collider, roof and shadow along z. Resize relies on the zUnit
 * that Initialize computes. Widths belong to Initialize and depths to Resize, so running
 * Initialize again keeps the length.
 */
#include "items/WallVertical.h"

#include <cmath>

#include "actors/Global.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/LevelLimits.h"

namespace Ombrel::Items {

using engine::Vec2;
using engine::Vec3;

void WallVertical::Initialize() {
  FindBoxCollider();
  // A pitch of 30 degrees gives 1 / 0.5 = 2 world units per unit of size. This is set before the
  // early return because Resize needs it even without a front sprite.
  zUnit = 1.0f / std::sin(Global::CameraRotation.x * engine::math::Deg2Rad);
  if (!spriteRendererFront) return;

  engine::Transform& front = spriteRendererFront->GetTransform();
  float tilt = engine::math::EulerAngles(front.LocalRotation()).x;
  if (tilt > 180) tilt -= 360;
  const float rad = tilt * engine::math::Deg2Rad;
  const float h = spriteRendererFront->Size().y;
  // The top edge of a face of height h lies sin(tilt) * h along z and cos(tilt) * h up: height 2
  // at 30 degrees gives z = 1 and y = 1.73.
  boxColliderOffsetZ = std::sin(rad) * h;
  if (spriteRendererRoof) {
    engine::Transform& roof = spriteRendererRoof->GetTransform();
    roof.SetLocalPosition(Vec3(roof.LocalPosition().x, std::cos(rad) * h, boxColliderOffsetZ));
  }
  if (const auto& sprite = spriteRendererFront->GetSprite()) {
    const Vec2 natural = sprite->NaturalSize();
    spriteRendererFrontSizeX = natural.x;
    spriteRendererFrontSizeY = natural.y;
    spriteRendererFront->SetSize(natural);
  }
  if (spriteRendererRoof) spriteRendererRoof->SetSize(Vec2(spriteRendererFrontSizeX, spriteRendererRoof->Size().y));
  if (boxCollider) {
    const Vec3 s = boxCollider->Size();
    boxCollider->SetSize(Vec3(spriteRendererFrontSizeX, s.y, s.z));
  }
}

void WallVertical::Resize() {
  const float depth = zUnit * static_cast<float>(data.size);
  if (boxCollider) {
    const Vec3 s = boxCollider->Size();
    const Vec3 c = boxCollider->Center();
    boxCollider->SetSize(Vec3(s.x, s.y, depth + boxColliderSizeZ));
    // Half the depth as centre keeps the box's near side at z = 0: with zUnit 2 and size 3 it is
    // 7.75 deep, centred at 3.875.
    boxCollider->SetCenter(Vec3(c.x, c.y, (depth + boxColliderSizeZ) * 0.5f));
  }
  if (spriteRendererRoof) spriteRendererRoof->SetSize(Vec2(spriteRendererRoof->Size().x, depth));
  if (spriteRendererShadow)
    spriteRendererShadow->SetSize(Vec2(spriteRendererShadow->Size().x, depth + spriteRendererShadowSizeYModifier));
}

}  // namespace Ombrel::Items
