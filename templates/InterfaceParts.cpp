/*
 * Helpers that place rectangles, plates and localized labels, so that interface templates need not
 * repeat the anchor arithmetic. Both label functions create a child, set its rectangle, and leave
 * the text itself to `Localize`.
 */
#include "templates/InterfaceParts.h"

#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "framework/LocalizedText.h"

namespace Ombrel {

engine::UiRect& PlaceRect(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                          engine::Vec2 position) {
  auto& r = engine::UiRect::Of(o);
  // With both anchors on one point the rectangle does not stretch with its parent, so `sizeDelta`
  // is its actual size.
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.sizeDelta = size;
  r.anchoredPosition = position;
  return r;
}

engine::Image* AddPlate(engine::Object& o, const engine::Color& color) {
  auto* image = o.AddComponent<engine::Image>();
  image->sprite = GameTextures::Panel();
  image->type = engine::Image::Type::Sliced;
  image->pixelsPerUnitMultiplier = 2;
  image->color = color;
  return image;
}

namespace {
Mirel::LocalizedText* Localize(engine::Object& o, const std::string& id, float fontSize,
                               engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter) {
  auto* text = o.AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  auto* label = o.AddComponent<Mirel::LocalizedText>();
  // The label writes into this text component, so the two are put on the same object and linked
  // here.
  label->text = text;
  label->ID = id;
  return label;
}
}  // namespace

Mirel::LocalizedText* AddTopLabel(engine::Object& parent, const std::string& id, float fontSize, float top,
                                  float height) {
  engine::Object* o = engine::Object::Create(id, &parent);
  auto& r = engine::UiRect::Of(*o);
  r.anchorMin = engine::Vec2(0, 1);
  r.anchorMax = engine::Vec2(1, 1);
  r.pivot = engine::Vec2(0.5f, 1);
  // The anchors span the parent's width, so x is a difference from it: a parent 1080 wide gives a
  // label of 1020, centred by the pivot.
  r.sizeDelta = engine::Vec2(-60, height);
  // Canvas y points up, so a distance down from the top edge is negated.
  r.anchoredPosition = engine::Vec2(0, -top);
  return Localize(*o, id, fontSize);
}

Mirel::LocalizedText* AddFillLabel(engine::Object& parent, const char* name, const std::string& id, float fontSize,
                                   engine::Text::Alignment alignment) {
  engine::Object* o = engine::Object::Create(name, &parent);
  engine::UiRect::Of(*o).Stretch();
  return Localize(*o, id, fontSize, alignment);
}

}  // namespace Ombrel
