/*
 * Keeps a renderer listed in its Runtime's RenderSystem while enabled; disabling skips the removal
 * when FindSystem returns null.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::OnEnable() { GetRuntime().GetSystem<RenderSystem>().Register(this); }
void Renderer::OnDisable() {
  if (auto* rs = GetRuntime().FindSystem<RenderSystem>()) rs->Unregister(this);
}
Vec3 Renderer::SortPoint() const { return GetTransform().Position(); }

}  // namespace engine
