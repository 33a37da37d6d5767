/*
 * Converts between world space and the pixels of a camera's target, and keeps the camera
 * registered with the render system while it is enabled. WorldToViewportPoint projects through the
 * combined view and projection matrices. The opposite way starts from ScreenPointToRay, on which
 * ScreenToWorldPoint and ScreenToPlanePoint build. Sizes and transform are read anew at each call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::OnEnable() { GetRuntime().GetSystem<RenderSystem>().Register(this); }
void Camera::OnDisable() {
  if (auto* rs = GetRuntime().FindSystem<RenderSystem>()) rs->Unregister(this);
}

Camera* Camera::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  auto* rs = Runtime::Current().FindSystem<RenderSystem>();
  return rs ? rs->MainCamera() : nullptr;
}

// Falls back from the set size to the screen's and then to 1, so Aspect and the pixel conversions
// never divide by zero.
int Camera::PixelWidth() const { return targetWidth_ > 0 ? targetWidth_ : (Screen::Width() > 0 ? Screen::Width() : 1); }
int Camera::PixelHeight() const {
  return targetHeight_ > 0 ? targetHeight_ : (Screen::Height() > 0 ? Screen::Height() : 1);
}
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / PixelHeight(); }

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The engine looks along +z; GL's eye space along -z: mirror z.
  const Mat4 world = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // A point 5 units ahead has z = 5 in the camera's own space and z = -5 after the mirror.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
  const float a = Aspect();
  if (orthographic) {
    const float h = orthographicSize, w = h * a;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(fieldOfView * math::Deg2Rad, a, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Vec4 clip = ViewProjection() * Vec4(world, 1);
  const Vec3 ndc = std::abs(clip.w) > 1e-12f ? Vec3(clip) / clip.w : Vec3(clip);
  const Vec3 local = glm::inverse(GetTransform().Rotation()) * (world - GetTransform().Position());
  return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3(v.x * PixelWidth(), v.y * PixelHeight(), v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Ray r = ScreenPointToRay(Vec2(screen));
  if (orthographic) return r.GetPoint(screen.z);
  // Perspective: the point at forward distance z along the ray.
  const float cosA = glm::dot(r.direction, GetTransform().Forward());
  // z is measured along forward, but the ray may lean away from it: at 60 degrees the cosine is
  // 0.5, so z = 10 lies 20 units along the ray.
  return r.GetPoint(cosA > 1e-6f ? screen.z / cosA : screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const float nx = screen.x / PixelWidth() * 2 - 1, ny = screen.y / PixelHeight() * 2 - 1;
  const Transform& t = GetTransform();
  const Quat q = t.Rotation();
  Ray r;
  if (orthographic) {
    const float h = orthographicSize, w = h * Aspect();
    // The origin lies in the plane through the camera's position, so distance along the ray equals
    // forward distance, as ScreenToWorldPoint needs.
    r.origin = t.Position() + q * Vec3(nx * w, ny * orthographicSize, 0);
    r.direction = math::Forward(q);
  } else {
    const float th = std::tan(fieldOfView * math::Deg2Rad * 0.5f);
    r.origin = t.Position();
    r.direction = math::Normalized(q * Vec3(nx * th * Aspect(), ny * th, 1));
  }
  return r;
}

bool Camera::ScreenToPlanePoint(const Vec2& screen, float h, Vec3& out) const {
  const Ray r = ScreenPointToRay(screen);
  if (std::abs(r.direction.y) < 1e-6f) return false;
  // From a height of 10 with direction.y = -0.5, the plane y = 0 is met at (0 - 10) / -0.5 = 20.
  const float d = (h - r.origin.y) / r.direction.y;
  if (d < 0) return false;
  out = r.GetPoint(d);
  return true;
}

}  // namespace engine
