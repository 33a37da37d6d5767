#pragma once

namespace engine {
class Object;
}

namespace Ombrel {

class PausePanel;

// The pause panel from its template "UI/PausePanel" (see
// RegisterPauseTemplates), under `parent` or at the root of the active scene.
PausePanel* BuildPausePanel(engine::Object* parent);
// Registers "UI/PausePanel" with the current Runtime.
void RegisterPauseTemplates();

}  // namespace Ombrel
