#include "templates/PauseTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "framework/SafeArea.h"
#include "game/PausePanel.h"
#include "services/UI/ButtonEx.h"
#include "templates/InterfaceParts.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kPausePanelPath = "UI/PausePanel";
const engine::Color kBoxFace(0.13f, 0.14f, 0.18f, 0.97f);
const engine::Color kAccent(0.22f, 0.46f, 0.80f, 1);
const engine::Color kPlain(0.30f, 0.32f, 0.38f, 1);
constexpr float kButtonWidth = 600, kButtonHeight = 150, kButtonGap = 40;

// One of the panel's buttons, `index` rows below the first.
Vey::UI::ButtonEx* AddPanelButton(Object& box, const char* name, const char* textId, int index,
                                  const engine::Color& face) {
  Object* o = Object::Create(name, &box);
  const float y = 230 + static_cast<float>(index) * (kButtonHeight + kButtonGap);
  PlaceRect(*o, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(kButtonWidth, kButtonHeight), Vec2(0, -y));
  AddPlate(*o, face);
  auto* button = o->AddComponent<Vey::UI::ButtonEx>();
  button->pressedColor = engine::Color(0.8f, 0.8f, 0.8f, 1);
  AddFillLabel(*o, "Text", textId, 64);
  return button;
}

// A dimmed screen that takes every touch, and a box in its middle with the
// title and the resume, levels and settings buttons.
void BuildPausePanelTemplate(Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);  // the box fits upright and lying screens alike
  // Over the whole game screen, its buttons included (the level list and the
  // settings panel it opens show in its place), under the banner.
  canvas->sortingOrder = 70;
  auto* pause = root.AddComponent<PausePanel>();

  Object* panel = Object::Create("Panel", &root);
  engine::UiRect::Of(*panel).Stretch();
  panel->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
  pause->panel = panel;
  Object* safe = Object::Create("SafeArea", panel);
  engine::UiRect::Of(*safe).Stretch();
  safe->AddComponent<Mirel::SafeArea>();

  Object* box = Object::Create("Box", safe);
  const float height = 230 + 3 * kButtonHeight + 2 * kButtonGap + 80;
  PlaceRect(*box, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(760, height), Vec2(0, 0));
  AddPlate(*box, kBoxFace);
  AddTopLabel(*box, "pause_title", 96, 50, 130);
  pause->resumeButton = AddPanelButton(*box, "ResumeButton", "pause_resume", 0, kAccent);
  pause->levelsButton = AddPanelButton(*box, "LevelsButton", "pause_levels", 1, kPlain);
  pause->settingsButton = AddPanelButton(*box, "SettingsButton", "pause_settings", 2, kPlain);
  panel->SetActive(false);
}

}  // namespace

void RegisterPauseTemplates() { engine::Resources::Register(kPausePanelPath, BuildPausePanelTemplate); }

PausePanel* BuildPausePanel(engine::Object* parent) {
  Object* o = engine::Runtime::Current().Instantiate(*engine::Resources::Load(kPausePanelPath), parent);
  return o->GetComponent<PausePanel>();
}

}  // namespace Ombrel
