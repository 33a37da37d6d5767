/*
 * Places an orthographic camera so that a chosen ground point sits mid-screen with a chosen width
 * in view. Callers change the focus, width or tilt, and Apply turns these into a pose and size;
 * zooming and framing compute new values and apply them at once. Awake must run first, since the
 * other methods use the camera it finds or adds.
 */
#include "editor/EditorCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "actors/Global.h"

namespace Ombrel::Editor {
namespace {
constexpr float kDistance = 40;
}

void EditorCamera::Awake() {
  camera_ = GameObject().GetComponent<engine::Camera>();
  if (!camera_) camera_ = GameObject().AddComponent<engine::Camera>();
  camera_->orthographic = true;
  camera_->nearClip = 0.1f;
  camera_->farClip = kDistance * 3;
  Apply();
}

void EditorCamera::LateUpdate() { Apply(); }

void EditorCamera::Apply() {
  worldWidth = std::clamp(worldWidth, kMinWidth, kMaxWidth);
  const float pitch = topDown ? 90.0f : Global::CameraRotation.x;
  const engine::Quat rotation = engine::math::Euler(pitch, 0, 0);
  const engine::Vec3 target(focus.x, 0, focus.y);
  GameObject().GetTransform().SetPositionAndRotation(target - engine::math::Forward(rotation) * kDistance, rotation);
  const float w = static_cast<float>(std::max(1, camera_->PixelWidth()));
  const float h = static_cast<float>(std::max(1, camera_->PixelHeight()));
  // Half the visible height: 16 units across a 1600 by 900 screen give 4.5.
  camera_->orthographicSize = worldWidth * h / w * 0.5f;
}

bool EditorCamera::GroundPoint(engine::Vec2 screen, engine::Vec3& out) const {
  return camera_->ScreenToPlanePoint(screen, 0, out);
}

engine::Vec2 EditorCamera::ScreenPoint(const engine::Vec3& world) const {
  const engine::Vec3 p = camera_->WorldToScreenPoint(world);
  return {p.x, p.y};
}

void EditorCamera::ZoomAt(engine::Vec2 screen, float factor) {
  engine::Vec3 before;
  const bool had = GroundPoint(screen, before);
  worldWidth = std::clamp(worldWidth * factor, kMinWidth, kMaxWidth);
  // The camera must take the new width before the point is measured again; the focus then moves by
  // the difference. If x = 10 was under the pointer and x = 12 is now, the focus moves by -2.
  Apply();
  engine::Vec3 after;
  if (had && GroundPoint(screen, after)) {
    focus += engine::Vec2(before.x - after.x, before.z - after.z);
    Apply();
  }
}

void EditorCamera::Frame(engine::Vec2 min, engine::Vec2 max, engine::Vec4 free) {
  constexpr float kMargin = 1;
  const float w = static_cast<float>(std::max(1, camera_->PixelWidth()));
  const float h = static_cast<float>(std::max(1, camera_->PixelHeight()));
  if (free.z <= 0 || free.w <= 0) free = engine::Vec4(0, 0, w, h);
  // An orthographic view at pitch p shows a depth d as d sin(p) of height.
  const float shorten = topDown ? 1.0f : std::sin(Global::CameraRotation.x * 3.14159265f / 180);
  const engine::Vec2 size = max - min + engine::Vec2(2 * kMargin);
  const float pixelsPerUnit = std::min(free.z / size.x, free.w / (size.y * shorten));
  worldWidth = std::clamp(w / pixelsPerUnit, kMinWidth, kMaxWidth);
  // Taken again from worldWidth, because the clamp may have changed the scale.
  const float ppu = w / worldWidth;
  // The level's middle at the middle of the free part.
  const engine::Vec2 offset(free.x + free.z * 0.5f - w * 0.5f, free.y + free.w * 0.5f - h * 0.5f);
  // The focus moves against the offset: a free part centred 100 pixels right of the middle, at 50
  // pixels per unit, puts it 2 units left.
  focus = (min + max) * 0.5f - engine::Vec2(offset.x / ppu, offset.y / (ppu * shorten));
  Apply();
}

}  // namespace Ombrel::Editor
