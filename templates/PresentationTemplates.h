#pragma once
#include <vector>

#include "framework/Spawner.h"

namespace engine {
class Object;
}  // namespace engine

namespace Ombrel {

class Overlay;

// Registers the pooled presentation templates ("Pooled/health_bar",
// "Pooled/indicator", "Pooled/damage_text", "Pooled/alarmed") and the game
// scene's overlay ("Presentation/Overlay") with the current Runtime.
void RegisterPresentationTemplates();

// The spawner's pools for the game scene: one entry for every spawned id of
// the game whose "Pooled/<id>" template is registered, in the game's id order.
std::vector<Mirel::Spawner::SpawnInfo> GamePoolSpawnInfo();

// Makes the game scene's overlay (a full-screen canvas with the top and
// bottom alert images, calm at alpha 0, and the spawned objects' container)
// under `parent`, or at the root of the active scene, from its template
// (std::logic_error when that is not registered).
Overlay* BuildGameOverlay(engine::Object* parent = nullptr);

}  // namespace Ombrel
