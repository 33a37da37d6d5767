/*
 * Builds the editor's interface out of engine objects: canvases, plates, texts and buttons, with
 * helpers that set their rectangles. The builders stack on each other: Button makes its plate with
 * Panel and its caption with Label, and Label sets its margins with Fill. Each returns what it
 * made, so a caller can go on adjusting it, for instance by calling Fill or Place on the same
 * object again.
 */
#include "editor/EditorWidgets.h"

#include <vector>

#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "templates/InterfaceParts.h"

namespace Ombrel::Editor {

const engine::Color EditorWidgets::kPanelColor{0.10f, 0.11f, 0.14f, 0.92f};
const engine::Color EditorWidgets::kButtonColor{0.24f, 0.27f, 0.33f, 1};
const engine::Color EditorWidgets::kAccentColor{0.20f, 0.52f, 0.86f, 1};
const engine::Color EditorWidgets::kErrorColor{1.0f, 0.42f, 0.36f, 1};
const engine::Color EditorWidgets::kTextColor{0.93f, 0.94f, 0.96f, 1};

engine::Canvas& EditorWidgets::MakeCanvas(engine::Object& o, int order) {
  auto* canvas = o.AddComponent<engine::Canvas>();
  canvas->referenceResolution = engine::Vec2(1280, 800);
  canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
  canvas->sortingOrder = order;
  return *canvas;
}

engine::UiRect& EditorWidgets::Fill(engine::Object& o, engine::Vec4 inset) {
  auto& r = engine::UiRect::Of(o);
  r.anchorMin = engine::Vec2(0, 0);
  r.anchorMax = engine::Vec2(1, 1);
  r.pivot = engine::Vec2(0.5f, 0.5f);
  // The anchors span the whole parent, so sizeDelta is what is taken off its size, and the
  // position moves the centre by half the difference of opposite insets. Label's own (8, 0, 8, 0)
  // gives a size change of (-16, 0) and no shift; (2, 3, 2, 0) gives (-4, -3) and a shift of (0,
  // 1.5), which keeps the top edge in place.
  r.sizeDelta = engine::Vec2(-(inset.x + inset.z), -(inset.y + inset.w));
  r.anchoredPosition = engine::Vec2((inset.x - inset.z) * 0.5f, (inset.y - inset.w) * 0.5f);
  return r;
}

engine::UiRect& EditorWidgets::Place(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                                     engine::Vec2 position) {
  return PlaceRect(o, anchor, pivot, size, position);
}

engine::Object& EditorWidgets::Panel(engine::Object& parent, const char* name, const engine::Color& color) {
  engine::Object* o = engine::Object::Create(name, &parent);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = GameTextures::Panel();
  image->type = engine::Image::Type::Sliced;
  image->pixelsPerUnitMultiplier = 3;
  image->color = color;
  return *o;
}

engine::Text& EditorWidgets::Label(engine::Object& parent, const std::string& text, float fontSize,
                                   engine::Text::Alignment alignment, const engine::Color& color) {
  engine::Object* o = engine::Object::Create("Label", &parent);
  Fill(*o, engine::Vec4(8, 0, 8, 0));
  auto* t = o->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  return *t;
}

engine::Button& EditorWidgets::Button(engine::Object& parent, const std::string& label, std::function<void()> onClick,
                                      const engine::Color& color, std::shared_ptr<engine::Sprite> icon) {
  engine::Object& plate = Panel(parent, "Button", color);
  auto* button = plate.AddComponent<engine::Button>();
  button->onClick.AddListener(*button, std::move(onClick));
  // With an icon the picture takes the upper part of the plate and a small caption runs along the
  // bottom. Without one the caption is centred, and an empty label leaves a bare plate.
  if (icon) {
    engine::Object* pic = engine::Object::Create("Icon", &plate);
    auto& r = engine::UiRect::Of(*pic);
    r.anchorMin = engine::Vec2(0, 0);
    r.anchorMax = engine::Vec2(1, 1);
    r.sizeDelta = engine::Vec2(-12, -30);
    r.anchoredPosition = engine::Vec2(0, 10);
    auto* image = pic->AddComponent<engine::Image>();
    image->sprite = std::move(icon);
    // The picture lies over the plate, so it must not take the pointer from the button beneath it.
    image->raycastTarget = false;
    engine::Text& t = Label(plate, label, 15, engine::Text::Alignment::LowerCenter);
    Fill(t.GameObject(), engine::Vec4(2, 3, 2, 0));
  } else if (!label.empty()) {
    Label(plate, label, kFontSize, engine::Text::Alignment::MiddleCenter);
  }
  return *button;
}

void EditorWidgets::Clear(engine::Object& o) {
  // Children are gathered first because destroying one changes the list being walked.
  std::vector<engine::Object*> children;
  for (engine::Transform* c : o.GetTransform().Children()) children.push_back(&c->GameObject());
  for (engine::Object* c : children) engine::Runtime::Current().DestroyImmediate(c);
}

}  // namespace Ombrel::Editor
