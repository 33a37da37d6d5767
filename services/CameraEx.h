#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "framework/Singleton.h"

namespace Vey {

// Fits an orthographic camera to a view: each time it is enabled, the
// camera's half height is set so that the whole `viewSize` (world units,
// width and height) is visible: a screen wider than the view shows exactly
// its height, a narrower one exactly its width. Later screen changes are
// not followed. One per run, kept across scene loads.
class CameraEx : public Mirel::Singleton<CameraEx> {
 public:
  static constexpr std::string_view TypeName = "Vey.CameraEx";

  engine::Ref<engine::Camera> targetCamera;  // none: the camera on this object
  engine::Vec2 viewSize{10, 10};

  engine::Camera* Camera();
  void OnEnable() override;
  void Apply();
};

}  // namespace Vey
