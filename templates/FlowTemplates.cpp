#include "templates/FlowTemplates.h"

#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "game/MainFlow.h"
#include "presentation/ChestUI.h"
#include "templates/HudPlaces.h"
#include "templates/InterfaceParts.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kChestMarkerPath = "UI/ChestMarker";
constexpr float kMarkerSize = 104;

// One chest in the objective row: the shut chest until its chest is opened.
void BuildChestMarker(Object& root) {
  engine::UiRect::Of(root).sizeDelta = Vec2(kMarkerSize, kMarkerSize);
  auto* image = root.AddComponent<engine::Image>();
  image->raycastTarget = false;
  auto* marker = root.AddComponent<ChestUI>();
  marker->container = image;
  marker->iconLock = GameTextures::ChestIcon(false);
  marker->iconUnlock = GameTextures::ChestIcon(true);
  image->sprite = marker->iconLock;
}

// The rules of a "main" level, its navigation surface, and its part of the
// screen: the objective row, the objective text and the retry hint.
void BuildMainFlow(Object& root) {
  auto* flow = root.AddComponent<Flows::MainFlow>();
  // The level's floor and walls (the "Default" layer), with room for the
  // characters' radius.
  auto* surface = root.AddComponent<engine::NavSurface>();
  surface->settings.agentRadius = 0.35f;
  flow->navigationSurface = surface;
  flow->chestUITemplate = engine::Resources::Load(kChestMarkerPath);
  flow->chestUISpacing = kMarkerSize + 16;

  Object* ui = Object::Create("Interface", &root);
  auto* canvas = ui->AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);
  canvas->sortingOrder = 55;  // over the alert overlay, under the title and the panels

  Object* row = Object::Create("ObjectiveRow", ui);
  flow->containerChestUI = &engine::UiRect::Of(*row);
  HudPlaces::ObjectiveRow(*row);

  Mirel::LocalizedText* objective = AddTopLabel(*ui, "objective_open_chests", 48, 0, 64);
  HudPlaces::ObjectiveText(objective->GameObject());
  objective->textCase = Mirel::LocalizedText::TextCase::UpperCase;
  objective->text->color = engine::Color(1, 0.92f, 0.55f, 1);
  flow->textObjective = objective->text.Get();

  Object* hint = Object::Create("RetryHint", ui);
  PlaceRect(*hint, Vec2(0.5f, 0.2f), Vec2(0.5f, 0.5f), Vec2(760, 140), Vec2(0, 0));  // below the fallen player
  AddPlate(*hint, engine::Color(0.05f, 0.05f, 0.08f, 0.75f))->raycastTarget = false;
  AddFillLabel(*hint, "Text", "retry_hint", 72);
  hint->SetActive(false);
  flow->retryHint = hint;
}

}  // namespace

void RegisterFlowTemplates() {
  engine::Resources::Register(kChestMarkerPath, BuildChestMarker);
  engine::Resources::Register("Flows/main", BuildMainFlow);
}

}  // namespace Ombrel
