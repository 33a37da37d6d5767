#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A ray in world space.
struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Sees the world along its transform's forward (+z) with its up (+y):
// orthographic with a half height `orthographicSize` (the game's), or a
// perspective with a vertical field of view. Screen points are in pixels from
// the bottom-left corner, y up, over the whole target (the screen unless a
// target size is set).
class Camera : public Component {
 public:
  enum class Clear { SolidColor, DepthOnly, Nothing };

  bool orthographic = true;
  float orthographicSize = 5;
  float fieldOfView = 60;  // degrees, vertical
  float nearClip = 0.3f;
  float farClip = 1000;
  Color backgroundColor{0.12f, 0.13f, 0.16f, 1};
  Clear clearFlags = Clear::SolidColor;
  float depth = 0;              // cameras draw in increasing depth
  uint32_t cullingMask = ~0u;   // object layers drawn (bit per layer)
  // The part of the target it draws into (x, y from the bottom left, width,
  // height, as fractions of the target): the rest keeps only its clear. The
  // projection is the whole target's either way, so what it shows stays
  // where it is (to leave out what an opaque plate of the interface hides).
  Vec4 drawnRect{0, 0, 1, 1};

  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera of the current Runtime with the lowest depth.
  static Camera* Main();

  // The size in pixels the conversions use; 0 means the screen's.
  void SetTargetSize(int width, int height) { targetWidth_ = width, targetHeight_ = height; }
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // x, y in pixels; z the distance in front of the camera along its forward.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The inverse: z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;  // x, y in 0..1
  Ray ScreenPointToRay(const Vec2& screen) const;
  // Where the ray through a screen point meets the horizontal plane y = h;
  // false when it runs parallel to it or meets it behind the camera.
  bool ScreenToPlanePoint(const Vec2& screen, float h, Vec3& out) const;

  int registryIndex = -1;  // kept by the RenderSystem

 private:
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
