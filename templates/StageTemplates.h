#pragma once

namespace Ombrel {

// The level's basic templates, each registered only if its path is free:
//   "Items/Item"        a plain item (a marker with no settings)
//   "Items/PlayerSpawn" the marker where the player starts
//   "Flows/main"        a flow with no rules, until the main flow exists
void RegisterStageTemplates();

}  // namespace Ombrel
