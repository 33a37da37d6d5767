#include "templates/InterfaceTemplates.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/Localization.h"
#include "framework/LocalizedText.h"
#include "framework/Settings.h"
#include "presentation/LevelTitle.h"

namespace Ombrel {
namespace {

using engine::Object;
using engine::Vec2;

// A text of `id` across the top of its parent, `top` units below its edge.
Mirel::LocalizedText* AddLabel(Object& parent, const std::string& id, float fontSize, float top, float height) {
  Object* o = Object::Create(id, &parent);
  auto& r = engine::UiRect::Of(*o);
  r.anchorMin = Vec2(0, 1);
  r.anchorMax = Vec2(1, 1);
  r.pivot = Vec2(0.5f, 1);
  r.sizeDelta = Vec2(-60, height);
  r.anchoredPosition = Vec2(0, -top);
  auto* text = o->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  auto* label = o->AddComponent<Mirel::LocalizedText>();
  label->text = text;
  label->ID = id;
  return label;
}

void AddTextSheet(Object& canvas, float top) {
  const Mirel::Localization* asset = Mirel::Localization::Instance();
  if (!asset || asset->languages.empty()) return;
  // A dark plate under the list keeps it readable over any floor.
  Object* plate = Object::Create("TextSheet", &canvas);
  auto& plateRect = engine::UiRect::Of(*plate);
  plateRect.Stretch();
  plateRect.sizeDelta = Vec2(0, -top);  // from `top` down to the bottom
  plateRect.anchoredPosition = Vec2(0, -top * 0.5f);
  auto* image = plate->AddComponent<engine::Image>();
  image->color = engine::Color(0.05f, 0.05f, 0.08f, 0.72f);
  image->raycastTarget = false;
  float y = 24;
  for (const auto& item : asset->languages[0].items) {
    const int lines = 1 + static_cast<int>(std::count(item.text.begin(), item.text.end(), '\n'));
    Mirel::LocalizedText* label = AddLabel(*plate, item.id, 40, y, 48.0f * lines);
    label->text->color = engine::Color(1, 0.93f, 0.7f, 1);
    // Sample values for the placeholders the game fills.
    if (Mirel::Localization::HasPlaceholder(item.text))
      label->data = {{"number", "7"}, {"name", Mirel::Localization::GetCurrentLanguageName()}};
    y += 48.0f * lines + 14;
  }
}

}  // namespace

engine::Object* BuildGameTexts(bool withTextSheet) {
  float fontSize = 56, top = 70;
  try {
    const auto settings = Mirel::Settings::LoadDefault();
    if (settings->GetInt("levelTitleFontSize") > 0) fontSize = static_cast<float>(settings->GetInt("levelTitleFontSize"));
    if (settings->GetInt("levelTitleTop") > 0) top = static_cast<float>(settings->GetInt("levelTitleTop"));
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(e.what()) + "; the level title keeps its built-in size");
  }
  Object* root = engine::Runtime::Current().CreateObject("GameTexts");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->matchWidthOrHeight = 0;
  canvas->sortingOrder = 60;  // over the alert overlay
  Mirel::LocalizedText* title = AddLabel(*root, "level_title", fontSize, top, fontSize * 1.4f);
  title->textCase = Mirel::LocalizedText::TextCase::UpperCase;
  title->GameObject().AddComponent<LevelTitle>();
  if (withTextSheet) AddTextSheet(*root, top + fontSize * 1.4f + 40);
  return root;
}

}  // namespace Ombrel
