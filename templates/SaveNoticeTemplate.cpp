/*
 * Builds the save notice as one object tree: a root with its own canvas, a plated strip below it,
 * and a localized label that the SaveNotice component on the root receives together with the
 * strip.
 */
#include "templates/SaveNoticeTemplate.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/LocalizedText.h"
#include "presentation/SaveNotice.h"
#include "templates/InterfaceParts.h"

namespace Ombrel {

SaveNotice* BuildSaveNotice() {
  engine::Object* root = engine::Runtime::Current().CreateObject("SaveNotice");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->referenceResolution = engine::Vec2(1080, 1920);
  canvas->matchWidthOrHeight = 0.5f;  // as in portrait, and small enough in landscape
  canvas->sortingOrder = 80;          // over the game's interface and the banner
  engine::Object* panel = engine::Object::Create("Panel", root);
  PlaceRect(*panel, engine::Vec2(0.5f, 1), engine::Vec2(0.5f, 1), engine::Vec2(980, 170), engine::Vec2(0, -420));
  AddPlate(*panel, engine::Color(0.45f, 0.08f, 0.08f, 0.92f))->raycastTarget = false;
  Mirel::LocalizedText* label = AddFillLabel(*panel, "Text", SaveNotice::NotSavedTextId, 40);
  // On a stretched rect a negative sizeDelta is an inset: the strip of 980 by 170 leaves 940 by
  // 150 for the text.
  engine::UiRect::Of(label->GameObject()).sizeDelta = engine::Vec2(-40, -20);
  // Only the strip is switched off; the root stays active, and SaveNotice with it.
  panel->SetActive(false);
  auto* notice = root->AddComponent<SaveNotice>();
  notice->panel = panel;
  notice->label = label;
  return notice;
}

}  // namespace Ombrel
