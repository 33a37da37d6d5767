#pragma once

namespace Ombrel {

// The level's basic templates, each registered only if its path is free:
//   "Items/Item"        a plain item (a marker with no settings)
//   "Items/PlayerSpawn" the marker where the player starts
void RegisterStageTemplates();

}  // namespace Ombrel
