/*
 * Stretches a sprite's local y once at Start, using a factor that Indicator also applies to its
 * markers.
 */
#include "presentation/SpriteScaler.h"

#include <cmath>

#include "actors/Global.h"
#include "engine/core/Math.h"
#include "presentation/CameraExtension.h"

namespace Ombrel {

float SpriteScaler::ProjectionScale() {
  if (CameraExtension* cam = CameraExtension::Instance()) return cam->SpriteProjectionScale();
  // The inverse sine undoes the foreshortening: a pitch of 30 degrees gives 2.
  return 1.0f / std::sin(Global::CameraRotation.x * engine::math::Deg2Rad);
}

void SpriteScaler::Start() {
  engine::Transform& t = GetTransform();
  engine::Vec3 s = t.LocalScale();
  s.y *= ProjectionScale();
  t.SetLocalScale(s);
}

}  // namespace Ombrel
