#pragma once

namespace engine {
class Object;
}
namespace Vey::UI {
class SettingsPanel;
}

namespace Ombrel {

// The services layer's templates: "Singletons/Vey.AdPlacements" (the ad
// placements with the banner's backdrop) and "UI/SettingsPanel" (the
// player's settings button and panel), registered with the current Runtime.
void RegisterServicesTemplates();

// The platform services of the desktop: the remote configuration from the
// address in the configuration file (none: defaults only).
void InstallPlatformServices();

// A settings panel on the game screen, under `parent` or at the root of the
// active scene.
Vey::UI::SettingsPanel* BuildSettingsPanel(engine::Object* parent);

}  // namespace Ombrel
