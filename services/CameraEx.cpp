/*
 * Sets the camera's orthographic half height from the view size when enabled, and leaves it alone
 * while the scene is not loaded or is empty.
 */
#include "services/CameraEx.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace Vey {

engine::Camera* CameraEx::Camera() {
  if (!targetCamera) targetCamera = GetComponent<engine::Camera>();
  return targetCamera.Get();
}

void CameraEx::OnEnable() { Apply(); }

void CameraEx::Apply() {
  const engine::Scene* scene = GameObject().GetScene();
  if (!scene || !scene->IsLoaded() || scene->RootObjects().empty()) return;
  engine::Camera* cam = Camera();
  if (!cam || viewSize.y <= 0) return;
  const float aspect = cam->Aspect();
  if (!(aspect > 0)) return;
  const float ratio = viewSize.x / viewSize.y;
  // A 10 by 10 view at aspect 0.5 gives 0.5 * 10 * 1 / 0.5 = 10, so the width seen is 20 * 0.5 =
  // 10.
  cam->orthographicSize = 0.5f * viewSize.y * std::max(aspect, ratio) / aspect;
}

}  // namespace Vey
