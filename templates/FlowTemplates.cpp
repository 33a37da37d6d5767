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
#include "templates/InterfaceParts.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec2;

constexpr const char* kChestMarkerPath = "UI/ChestMarker";
// Below the level's title (which ends about 150 units from the top).
constexpr float kObjectiveRowTop = 175;
constexpr float kMarkerSize = 104;
constexpr float kObjectiveTextTop = kObjectiveRowTop + kMarkerSize + 24;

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
  flow->navSurface = surface;
  flow->chestUITemplate = engine::Resources::Load(kChestMarkerPath);
  flow->chestUISpacing = kMarkerSize + 16;

  Object* ui = Object::Create("Interface", &root);
  auto* canvas = ui->AddComponent<engine::Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->matchWidthOrHeight = 0;
  canvas->sortingOrder = 55;  // over the alert overlay, under the title and the panels

  Object* row = Object::Create("ObjectiveRow", ui);
  flow->containerChestUI = &PlaceRect(*row, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(900, kMarkerSize),
                                      Vec2(0, -kObjectiveRowTop));

  Mirel::LocalizedText* objective = AddTopLabel(*ui, "objective_open_chests", 60, kObjectiveTextTop, 84);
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
