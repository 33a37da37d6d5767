#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Object;
class Sprite;
class UiRect;
}  // namespace engine

namespace Ombrel::Editor {

// Builders of the editor's interface pieces, in canvas units of the editor's
// canvases (a 1280 x 800 reference turned to the screen's orientation, so a
// canvas is at least 1280 x 800 units lying and 800 x 1280 upright). Texts
// are plain: the editor is a developer's tool and speaks English.
class EditorWidgets {
 public:
  static constexpr float kRowHeight = 34;
  static constexpr float kFontSize = 22;
  static const engine::Color kPanelColor, kButtonColor, kAccentColor, kErrorColor, kTextColor;

  // A screen canvas at `order` over the game's (whose orders are small).
  static engine::Canvas& MakeCanvas(engine::Object& o, int order);
  // Fills the parent, `inset` units in from each side (left, bottom, right, top).
  static engine::UiRect& Fill(engine::Object& o, engine::Vec4 inset = engine::Vec4(0));
  // `size` with its `pivot` at `position` from the `anchor` point of its parent.
  static engine::UiRect& Place(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                               engine::Vec2 position);
  // A child plate of `color` (rounded, nine-sliced).
  static engine::Object& Panel(engine::Object& parent, const char* name, const engine::Color& color);
  // A child text filling its rectangle; no touches.
  static engine::Text& Label(engine::Object& parent, const std::string& text, float fontSize = kFontSize,
                             engine::Text::Alignment alignment = engine::Text::Alignment::MiddleLeft,
                             const engine::Color& color = kTextColor);
  // A child button of a plate with a label (and an icon left of it when given).
  static engine::Button& Button(engine::Object& parent, const std::string& label, std::function<void()> onClick,
                                const engine::Color& color = kButtonColor,
                                std::shared_ptr<engine::Sprite> icon = nullptr);
  // Destroys every child of `o` at once.
  static void Clear(engine::Object& o);
};

}  // namespace Ombrel::Editor
