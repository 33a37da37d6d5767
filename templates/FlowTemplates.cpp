#include "templates/FlowTemplates.h"

#include "content/sounds/SoundRecipes.h"
#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavSurface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"
#include "game/DragRing.h"
#include "game/FirstTimeHints.h"
#include "game/MainFlow.h"
#include "presentation/ChestUI.h"
#include "presentation/CoinCounter.h"
#include "presentation/DoorArrow.h"
#include "presentation/KillCue.h"
#include "presentation/LevelCompletePanel.h"
#include "presentation/ScreenLayout.h"
#include "templates/HudPlaces.h"
#include "templates/InterfaceParts.h"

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

const engine::Color kPlate(0.05f, 0.05f, 0.08f, 0.75f);

engine::Image* AddIcon(Object& parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite, Vec2 size) {
  Object* o = Object::Create(name, &parent);
  PlaceRect(*o, Vec2(0.5f), Vec2(0.5f), size, Vec2(0));
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

// A rectangle over the whole screen for pieces placed at screen points.
Object& AddScreenLayer(Object& parent, const char* name) {
  Object* o = Object::Create(name, &parent);
  engine::UiRect::Of(*o).Stretch();
  return *o;
}

// A gold, left-aligned number of localization id `id` on `o`.
Mirel::LocalizedText* AddCoinText(Object& o, const char* id, float fontSize) {
  auto* text = o.AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = engine::Text::Alignment::MiddleLeft;
  text->color = engine::Color(1, 0.86f, 0.35f, 1);
  auto* label = o.AddComponent<Mirel::LocalizedText>();
  label->text = text;
  label->ID = id;
  return label;
}

// The coin total, under the settings button in the top bar.
CoinCounter* AddCoinCounter(Object& parent) {
  Object* box = Object::Create("CoinCounter", &parent);
  HudPlaces::CoinCounter(*box, Vec2(210, 84));
  AddPlate(*box, kPlate)->raycastTarget = false;
  engine::Image* coin = AddIcon(*box, "Coin", GameTextures::Coin(), Vec2(60, 60));
  PlaceRect(coin->GameObject(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(60, 60), Vec2(14, 0));
  Object* number = Object::Create("Number", box);
  auto& r = engine::UiRect::Of(*number);
  r.Stretch();
  r.sizeDelta = Vec2(-100, 0);
  r.anchoredPosition = Vec2(40, 0);
  auto* counter = box->AddComponent<CoinCounter>();
  counter->label = AddCoinText(*number, "coin_count", 52);
  return counter;
}

// The level complete moment, in the middle of the screen.
LevelCompletePanel* AddCompletePanel(Object& parent) {
  Object* panel = Object::Create("LevelComplete", &parent);
  PlaceRect(*panel, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(800, 330), Vec2(0, 0));
  AddPlate(*panel, engine::Color(0.06f, 0.07f, 0.10f, 0.88f))->raycastTarget = false;
  Mirel::LocalizedText* title = AddTopLabel(*panel, "level_complete", 76, 40, 110);
  title->textCase = Mirel::LocalizedText::TextCase::UpperCase;
  title->text->color = engine::Color(0.55f, 0.95f, 0.55f, 1);
  engine::Image* coin = AddIcon(*panel, "Coin", GameTextures::Coin(), Vec2(96, 96));
  PlaceRect(coin->GameObject(), Vec2(0.5f, 0), Vec2(1, 0), Vec2(96, 96), Vec2(-70, 50));
  Object* line = Object::Create("Coins", panel);
  PlaceRect(*line, Vec2(0.5f, 0), Vec2(0, 0), Vec2(360, 96), Vec2(-50, 50));
  auto* complete = panel->AddComponent<LevelCompletePanel>();
  complete->coinsLabel = AddCoinText(*line, "level_complete_coins", 72);
  complete->clip = SoundRecipes::Get("chest_reward");
  panel->SetActive(false);
  return complete;
}

// The rules of a "main" level, its navigation surface, and its part of the
// screen: the objective row, the objective text, the retry hint, the coin
// total, the cues while playing (a silent kill in reach, the way to the open
// door, the drag's origin), the first-time hints and the level complete
// moment.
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

  Object* hints = Object::Create("Hints", ui);
  auto* guide = hints->AddComponent<FirstTimeHints>();
  guide->flow = flow;
  Object* hintPanel = Object::Create("Panel", hints);
  PlaceRect(*hintPanel, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(940, 120), Vec2(0, 70));
  AddPlate(*hintPanel, kPlate)->raycastTarget = false;
  Mirel::LocalizedText* hintText = AddFillLabel(*hintPanel, "Text", "hint_drag", 46);
  hintText->text->color = engine::Color(1, 1, 1, 1);
  guide->panel = hintPanel;
  guide->label = hintText;

  Object& killLayer = AddScreenLayer(*ui, "KillCue");
  auto* kill = killLayer.AddComponent<KillCue>();
  kill->icon = &AddIcon(killLayer, "Icon", GameTextures::KillCue(), Vec2(110, 110))->GameObject();
  kill->icon->SetActive(false);

  Object& arrowLayer = AddScreenLayer(*ui, "DoorArrow");
  HudPlaces::PlayArea(arrowLayer);
  auto* arrow = arrowLayer.AddComponent<DoorArrow>();
  arrow->arrow = &AddIcon(arrowLayer, "Arrow", GameTextures::Arrow(), Vec2(130, 130))->GameObject();
  arrow->arrow->SetActive(false);
  flow->doorArrow = arrow;

  Object& dragLayer = AddScreenLayer(*ui, "DragRing");
  auto* drag = dragLayer.AddComponent<DragRing>();
  drag->flow = flow;
  drag->ring = &AddIcon(dragLayer, "Ring", GameTextures::DragRing(), Vec2(200, 200))->GameObject();
  drag->knob = &AddIcon(dragLayer, "Knob", GameTextures::DragKnob(), Vec2(84, 84))->GameObject();
  drag->knobReach = 70;
  drag->ring->SetActive(false);
  drag->knob->SetActive(false);

  flow->coinCounter = AddCoinCounter(*ui);
  flow->completePanel = AddCompletePanel(*ui);
}

}  // namespace

void RegisterFlowTemplates() {
  engine::Resources::Register(kChestMarkerPath, BuildChestMarker);
  engine::Resources::Register("Flows/main", BuildMainFlow);
}

}  // namespace Ombrel
