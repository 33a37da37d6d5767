#include "templates/InterfaceTemplates.h"

#include <algorithm>
#include <exception>
#include <string>

#include "content/textures/GameTextures.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/Localization.h"
#include "framework/LocalizedText.h"
#include "framework/SafeArea.h"
#include "framework/ScrollView.h"
#include "framework/SeamlessList.h"
#include "framework/Settings.h"
#include "game/LevelList.h"
#include "game/LevelTitle.h"
#include "presentation/CoverPlate.h"
#include "presentation/ScreenLayout.h"
#include "services/UI/ButtonEx.h"
#include "templates/HudPlaces.h"
#include "templates/InterfaceParts.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec2;

// Lists every item of the first language, one label under another. Without a localization asset,
// or with one that has no languages, no sheet is made.
void AddTextSheet(Object& canvas, float top) {
  const Mirel::Localization* asset = Mirel::Localization::Instance();
  if (!asset || asset->languages.empty()) return;
  // A dark plate under the list keeps it readable over any floor.
  Object* plate = Object::Create("TextSheet", &canvas);
  auto& plateRect = engine::UiRect::Of(*plate);
  plateRect.Stretch();
  // On a stretched rectangle a negative `sizeDelta` shrinks it about its centre, and the shift by
  // half of `top` restores the bottom edge. For `top` 188.4 the plate is 188.4 shorter and sits
  // 94.2 lower, so the whole gap is above it.
  plateRect.sizeDelta = Vec2(0, -top);  // from `top` down to the bottom
  plateRect.anchoredPosition = Vec2(0, -top * 0.5f);
  auto* image = plate->AddComponent<engine::Image>();
  image->color = engine::Color(0.05f, 0.05f, 0.08f, 0.72f);
  image->raycastTarget = false;
  float y = 24;
  for (const auto& item : asset->languages[0].items) {
    // Height follows the line breaks: a text with one '\n' counts two lines and gets 96 units, so
    // after a first label at y 24 the next starts at 24 + 96 + 14 = 134.
    const int lines = 1 + static_cast<int>(std::count(item.text.begin(), item.text.end(), '\n'));
    Mirel::LocalizedText* label = AddTopLabel(*plate, item.id, 40, y, 48.0f * lines);
    label->text->color = engine::Color(1, 0.93f, 0.7f, 1);
    // Sample values for the placeholders the game fills.
    if (Mirel::Localization::HasPlaceholder(item.text))
      label->data = {{"number", "7"}, {"name", Mirel::Localization::GetCurrentLanguageName()}};
    y += 48.0f * lines + 14;
  }
}

constexpr const char* kLevelListPath = "UI/LevelList";
constexpr const char* kLevelListRowPath = "UI/LevelListRow";
const engine::Color kButtonFace(0.10f, 0.11f, 0.14f, 0.78f);
const engine::Color kBoxFace(0.13f, 0.14f, 0.18f, 0.97f);
const engine::Color kAccent(0.22f, 0.46f, 0.80f, 1);
// Shared by the row's rectangle and the list's `itemHeight`; if they differed, rows would overlap
// or drift apart. Keep it a whole number, as the list takes an int.
constexpr float kRowHeight = 140;

Vey::UI::ButtonEx* AddButton(Object& o) {
  auto* b = o.AddComponent<Vey::UI::ButtonEx>();
  b->pressedColor = engine::Color(0.8f, 0.8f, 0.8f, 1);
  return b;
}

// One level in the list: "Level N" on the left, "Locked" on the right while
// it cannot be played.
void BuildLevelListRow(Object& root) {
  engine::UiRect::Of(root).sizeDelta = Vec2(0, kRowHeight);
  AddPlate(root, kAccent);
  AddButton(root);
  Mirel::LocalizedText* label = AddFillLabel(root, "Label", "level_list_item", 60);
  label->text->alignment = engine::Text::Alignment::MiddleLeft;
  // The label fills the row, so -80 leaves a margin of 40 on either side.
  engine::UiRect::Of(label->GameObject()).sizeDelta = Vec2(-80, 0);
  Mirel::LocalizedText* locked = AddFillLabel(root, "Locked", "level_list_locked", 48);
  locked->text->alignment = engine::Text::Alignment::MiddleRight;
  locked->text->color = engine::Color(0.78f, 0.8f, 0.86f, 1);
  engine::UiRect::Of(locked->GameObject()).sizeDelta = Vec2(-80, 0);
  // Starts hidden, so a row reads as playable until it is marked as locked.
  locked->GameObject().SetActive(false);
}

// The list's button in the top-left corner (the settings take the right)
// and its panel: a dimmed screen that takes every touch, a box with the
// title, the scrolling rows and a close button.
void BuildLevelListPanel(Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);
  canvas->sortingOrder = 65;  // over the settings button, under the banner
  auto* levels = root.AddComponent<LevelList>();
  levels->rowTemplate = engine::Resources::Load(kLevelListRowPath);

  Object* safe = Object::Create("SafeArea", &root);
  engine::UiRect::Of(*safe).Stretch();
  safe->AddComponent<Mirel::SafeArea>();

  Object* open = Object::Create("OpenButton", safe);
  HudPlaces::TopLeftButton(*open);
  AddPlate(*open, kButtonFace);
  levels->openButton = AddButton(*open);
  Object* icon = Object::Create("Icon", open);
  PlaceRect(*icon, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(84, 84), Vec2(0, 0));
  auto* image = icon->AddComponent<engine::Image>();
  image->sprite = GameTextures::ListIcon();
  image->raycastTarget = false;

  Object* panel = Object::Create("Panel", safe);
  engine::UiRect::Of(*panel).Stretch();
  panel->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.6f);
  levels->panel = panel;
  Object* box = Object::Create("Box", panel);
  HudPlaces::PanelBox(*box, Vec2(860, 1300), 1040);
  AddPlate(*box, kBoxFace);
  AddTopLabel(*box, "level_list_title", 84, 50, 120);

  // The rows scroll between the title and the close button, clipped there.
  constexpr float kViewTop = 200, kViewBottom = 220;
  Object* view = Object::Create("Viewport", box);
  auto& viewRect = engine::UiRect::Of(*view);
  viewRect.anchorMin = Vec2(0.5f, 0);
  viewRect.anchorMax = Vec2(0.5f, 1);
  viewRect.sizeDelta = Vec2(720, -(kViewTop + kViewBottom));
  viewRect.anchoredPosition = Vec2(0, (kViewBottom - kViewTop) * 0.5f);
  view->AddComponent<engine::RectMask>();
  Object* content = Object::Create("Content", view);
  auto* scroll = view->AddComponent<Mirel::ScrollView>();
  scroll->content = &engine::UiRect::Of(*content);
  auto* list = view->AddComponent<Mirel::SeamlessList>();
  list->scrollRect = scroll;
  list->itemHeight = static_cast<int>(kRowHeight);
  list->spacing = 24;
  levels->list = list;

  Object* close = Object::Create("CloseButton", box);
  PlaceRect(*close, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(440, 130), Vec2(0, 60));
  AddPlate(*close, kAccent);
  levels->closeButton = AddButton(*close);
  AddFillLabel(*close, "Text", "level_list_close", 60);
}

}  // namespace

void RegisterInterfaceTemplates() {
  // The row goes first because the panel's builder loads it.
  engine::Resources::Register(kLevelListRowPath, BuildLevelListRow);
  engine::Resources::Register(kLevelListPath, BuildLevelListPanel);
}

// Needs the interface templates registered with the current Runtime beforehand, as the loaded
// template is used at once.
LevelList* BuildLevelList(engine::Object* parent) {
  Object* o = engine::Runtime::Current().Instantiate(*engine::Resources::Load(kLevelListPath), parent);
  return o->GetComponent<LevelList>();
}

engine::Object* BuildGameTexts(bool withTextSheet) {
  float fontSize = 52, top = 24;
  try {
    const auto settings = Mirel::Settings::LoadDefault();
    if (settings->GetInt("levelTitleFontSize") > 0) fontSize = static_cast<float>(settings->GetInt("levelTitleFontSize"));
    if (settings->GetInt("levelTitleTop") > 0) top = static_cast<float>(settings->GetInt("levelTitleTop"));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(e.what()) + "; the level title keeps its built-in size");
  }
  Object* root = engine::Runtime::Current().CreateObject("GameTexts");
  auto* canvas = root->AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*canvas);
  canvas->sortingOrder = 60;  // over the alert overlay
  Mirel::LocalizedText* title = AddTopLabel(*root, "level_title", fontSize, top, fontSize * 1.4f);
  title->textCase = Mirel::LocalizedText::TextCase::UpperCase;
  title->GameObject().AddComponent<LevelTitle>();
  HudPlaces::LevelTitle(title->GameObject(), fontSize, top);

  // The plate of the top bar, under everything shown in it and over the
  // marks that follow the characters.
  Object* bar = engine::Runtime::Current().CreateObject("TopBar");
  auto* barCanvas = bar->AddComponent<engine::Canvas>();
  ScreenLayout::ConfigureCanvas(*barCanvas);
  barCanvas->sortingOrder = 52;  // over the alert overlay and the marks, under the objective row
  Object* plate = Object::Create("Plate", bar);
  auto* plateImage = plate->AddComponent<engine::Image>();
  // Opaque, so the world under it is never drawn (the shade it had when a
  // little of the floor showed through).
  plateImage->color = engine::Color(0.104f, 0.106f, 0.125f, 1);
  plateImage->raycastTarget = false;
  plate->AddComponent<CoverPlate>();
  HudPlaces::TopBar(*plate);
  if (withTextSheet) AddTextSheet(*root, ScreenLayout::kTopBarHeight + 20);  // below the top bar
  return root;
}

}  // namespace Ombrel
