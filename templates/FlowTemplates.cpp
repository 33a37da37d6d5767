#include "templates/FlowTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavSurface.h"
#include "game/MainFlow.h"

namespace Ombrel {

void RegisterFlowTemplates() {
  engine::Resources::Register("Flows/main", [](engine::Object& root) {
    auto* flow = root.AddComponent<Flows::MainFlow>();
    // The level's floor and walls (the "Default" layer), with room for the
    // characters' radius.
    auto* surface = root.AddComponent<engine::NavSurface>();
    surface->settings.agentRadius = 0.35f;
    flow->navigationSurface = surface;
  });
}

}  // namespace Ombrel
