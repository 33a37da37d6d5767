#include "templates/FlowTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "game/MainFlow.h"

namespace Ombrel {

void RegisterFlowTemplates() {
  engine::Resources::Register("Flows/main", [](engine::Object& root) { root.AddComponent<Flows::MainFlow>(); });
}

}  // namespace Ombrel
