#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace Ombrel::Editor {

// The editor's view of the level: the game's own orthographic camera at the
// game's pitch (or, toggled, looking straight down), centred on a point of
// the ground and showing `worldWidth` units across the screen. It places its
// camera after every update, so a change shows in the same frame. Screen
// points are pixels from the bottom-left corner.
class EditorCamera : public engine::Component {
 public:
  static constexpr float kMinWidth = 4, kMaxWidth = 120;

  engine::Vec2 focus{0, 0};  // world x, z at the middle of the screen
  float worldWidth = 16;     // units across the screen, kept in [kMinWidth, kMaxWidth]
  bool topDown = false;

  void Awake() override;
  void LateUpdate() override;

  engine::Camera& Cam() const { return *camera_; }
  // Places the camera now (LateUpdate does it every frame).
  void Apply();
  // The ground point (y = 0) under a screen point; false when the view does
  // not meet the ground there.
  bool GroundPoint(engine::Vec2 screen, engine::Vec3& out) const;
  engine::Vec2 ScreenPoint(const engine::Vec3& world) const;
  // Zooms by a factor (> 1 shows more) keeping the ground point under
  // `screen` where it is.
  void ZoomAt(engine::Vec2 screen, float factor);
  // Frames the rectangle [min, max] of the ground (x, z), with a margin,
  // in the part `free` of the screen (pixels: x, y from the bottom-left,
  // width, height) that the panels leave.
  void Frame(engine::Vec2 min, engine::Vec2 max, engine::Vec4 free);

 private:
  engine::Camera* camera_ = nullptr;
};

}  // namespace Ombrel::Editor
