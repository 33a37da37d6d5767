/*
 * Builds the settings interface and the ad banner's backdrop in code and registers both builders
 * as templates under resource paths. A builder puts the controlling component on the template's
 * root, creates the children below it and stores pointers to them in the component's fields, so
 * the component works on exactly the objects made here. RegisterServicesTemplates has to run
 * before BuildSettingsPanel, which instantiates the registered settings template.
 * InstallPlatformServices is independent of both and only passes the configured address to the
 * remote configuration client.
 */
#include "templates/ServicesTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "framework/SafeArea.h"
#include "services/AdPlacements.h"
#include "services/PlatformConfig.h"
#include "services/RemoteConfigClient.h"
#include "services/UI/ButtonEx.h"
#include "services/UI/SettingsPanel.h"
#include "templates/InterfaceParts.h"
#include "presentation/ScreenLayout.h"
#include "templates/HudPlaces.h"

namespace Ombrel {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// Shared by the registration and BuildSettingsPanel, so the two cannot drift apart.
constexpr const char* kSettingsPanelPath = "UI/SettingsPanel";
// Above the game's overlay (50), below the banner (900) and the input blocker.
constexpr int kSettingsSortingOrder = 60;
constexpr int kBannerSortingOrder = 900;

const Color kButtonFace(0.10f, 0.11f, 0.14f, 0.78f);
const Color kBoxFace(0.13f, 0.14f, 0.18f, 0.97f);
const Color kAccent(0.22f, 0.46f, 0.80f, 1);
const Color kDim(0, 0, 0, 0.6f);
// The panel's rows, in canvas units of the 1080-wide reference.
constexpr float kRowWidth = 740;
constexpr float kToggleWidth = 300;

// The open, close and row buttons are all made here and so share one pressed colour.
Vey::UI::ButtonEx* Button(Object& o) {
  auto* b = o.AddComponent<Vey::UI::ButtonEx>();
  b->pressedColor = Color(0.8f, 0.8f, 0.8f, 1);
  return b;
}

// A labelled row of the panel: the label on the left, a button on the right
// whose text shows the setting's state.
Vey::UI::SettingsPanel::Toggle Row(Object& box, const char* name, const char* labelId, float y) {
  // The y given is the row's offset from the middle of the box. BuildSettings places rows 150
  // apart (250, 100, -50, -200), so a height of 130 leaves a gap of 20 between neighbours.
  Object* row = Object::Create(name, &box);
  PlaceRect(*row, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(kRowWidth, 130), Vec2(0, y));
  Object* label = Object::Create("Label", row);
  // The label gets what the toggle leaves: 740 - 300 - 20 = 420 units, the 20 being the gap
  // between them. A wider toggle therefore narrows the label by itself.
  PlaceRect(*label, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(kRowWidth - kToggleWidth - 20, 130), Vec2(0, 0));
  AddFillLabel(*label, "Text", labelId, 58, engine::Text::Alignment::MiddleLeft);
  Object* toggle = Object::Create("Toggle", row);
  PlaceRect(*toggle, Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(kToggleWidth, 116), Vec2(0, 0));
  Vey::UI::SettingsPanel::Toggle t;
  t.face = AddPlate(*toggle, Color(1, 1, 1, 1));
  t.button = Button(*toggle);
  // Every row starts with the "on" text, the language row included. The label is returned in the
  // Toggle so that the panel holds the object whose text has to change.
  t.state = AddFillLabel(*toggle, "State", Vey::UI::SettingsPanel::OnTextId, 50);
  return t;
}

void BuildSettings(Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);
  canvas->sortingOrder = kSettingsSortingOrder;
  auto* settings = root.AddComponent<Vey::UI::SettingsPanel>();

  // The open button and the panel both hang under this one object, so a single SafeArea component
  // governs the two. The dimming is a child of it as well and stretches over this rect, not over
  // the whole canvas.
  Object* safe = Object::Create("SafeArea", &root);
  engine::UiRect::Of(*safe).Stretch();
  safe->AddComponent<Mirel::SafeArea>();

  Object* open = Object::Create("OpenButton", safe);
  HudPlaces::TopRightButton(*open);
  AddPlate(*open, kButtonFace);
  settings->openButton = Button(*open);
  Object* icon = Object::Create("Icon", open);
  PlaceRect(*icon, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(92, 92), Vec2(0, 0));
  auto* gear = icon->AddComponent<engine::RawImage>();
  // RawImage draws a texture and not a sprite, so the sprite's texture and its UV rectangle are
  // handed over separately. Without the rectangle the icon would show the whole texture the gear
  // is cut from.
  const auto gearIcon = GameTextures::Gear();
  gear->texture = gearIcon->GetTexture();
  gear->uvRect = gearIcon->UvRect();
  // The icon lies over the button's plate; as a raycast target it could take the touches meant for
  // the button.
  gear->raycastTarget = false;

  Object* panel = Object::Create("Panel", safe);
  engine::UiRect::Of(*panel).Stretch();
  panel->AddComponent<engine::Image>()->color = kDim;  // takes every touch around the box
  settings->panel = panel;
  Object* box = Object::Create("Box", panel);
  HudPlaces::PanelBox(*box, Vec2(860, 1130), 1040);
  AddPlate(*box, kBoxFace);
  Object* title = Object::Create("Title", box);
  PlaceRect(*title, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(760, 140), Vec2(0, -50));
  AddFillLabel(*title, "Text", "settings_title", 84);
  settings->music = Row(*box, "Music", "settings_music", 250);
  settings->sfx = Row(*box, "SoundEffects", "settings_sound_effects", 100);
  settings->vibration = Row(*box, "Vibration", "settings_vibration", -50);
  settings->language = Row(*box, "Language", "settings_language", -200);
  // Row makes each plate white; the language plate is the only one given another colour by this
  // builder.
  settings->language.face->color = kAccent;
  Object* close = Object::Create("CloseButton", box);
  PlaceRect(*close, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(440, 130), Vec2(0, 60));
  AddPlate(*close, kAccent);
  settings->closeButton = Button(*close);
  AddFillLabel(*close, "Text", "settings_close", 60);
}

// The component and the canvas sit on the root and stay active; only the backdrop below them is
// switched off, and bannerBackground is the handle for switching it on.
void BuildAdPlacements(Object& root) {
  auto* ads = root.AddComponent<Vey::AdPlacements>();
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->sortingOrder = kBannerSortingOrder;
  Object* backdrop = Object::Create("BannerBackground", &root);
  engine::UiRect::Of(*backdrop).Stretch();
  auto* image = backdrop->AddComponent<engine::Image>();
  image->color = Color(0.07f, 0.07f, 0.09f, 1);
  Mirel::LocalizedText* label = AddFillLabel(*backdrop, "Label", "banner_simulated", 30);
  label->text->color = Color(0.62f, 0.64f, 0.7f, 1);
  backdrop->SetActive(false);
  ads->bannerBackground = backdrop;
}

}  // namespace

void RegisterServicesTemplates() {
  engine::Resources::Register(kSettingsPanelPath, BuildSettings);
  // The path is put together from the type's own name, so it follows the type if TypeName changes.
  engine::Resources::Register("Singletons/" + std::string(Vey::AdPlacements::TypeName), BuildAdPlacements);
}

void InstallPlatformServices() {
  Vey::RemoteConfigClient::Install(Vey::PlatformConfig::LoadDefault().remoteConfigUrl);
}

// RegisterServicesTemplates must have run on the current Runtime, because the loaded template is
// dereferenced at once. BuildSettings adds the SettingsPanel to the template's root, which is why
// it is looked up on the instance itself and not among its children.
Vey::UI::SettingsPanel* BuildSettingsPanel(engine::Object* parent) {
  Object* o = engine::Runtime::Current().Instantiate(*engine::Resources::Load(kSettingsPanelPath), parent);
  return o->GetComponent<Vey::UI::SettingsPanel>();
}

}  // namespace Ombrel
