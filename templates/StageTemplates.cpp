#include "templates/StageTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "stage/Flow.h"
#include "stage/Item.h"

namespace Ombrel {
namespace {

void RegisterIfFree(const char* path, engine::Resources::Builder build) {
  if (!engine::Resources::Has(path)) engine::Resources::Register(path, std::move(build));
}

}  // namespace

void RegisterStageTemplates() {
  RegisterIfFree("Items/Item", [](engine::Object& o) { o.AddComponent<Plexa::Item>(); });
  RegisterIfFree("Items/PlayerSpawn", [](engine::Object& o) { o.AddComponent<Plexa::Item>(); });
  RegisterIfFree("Flows/main", [](engine::Object& o) { o.AddComponent<Plexa::Flow>(); });
}

}  // namespace Ombrel
