#pragma once

namespace Ombrel {

// The level's basic templates, registered with the current Runtime:
//   "Items/Item"        a plain item (a marker with no settings)
//   "Items/PlayerSpawn" the marker where the player starts
void RegisterStageTemplates();

}  // namespace Ombrel
