#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class Object;
class UiRect;
}  // namespace engine

namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// Small builders shared by the game's interface templates (canvas units of
// a 1080-wide reference screen).

// Gives `o` a rectangle of `size` whose `pivot` sits at `position` from the
// `anchor` point of its parent.
engine::UiRect& PlaceRect(engine::Object& o, engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                          engine::Vec2 position);
// A rounded, nine-sliced plate of `color` on `o`.
engine::Image* AddPlate(engine::Object& o, const engine::Color& color);
// A child text of localization id `id`, across the top of `parent`, `top`
// units below its edge and `height` high, 30 units in from either side.
Mirel::LocalizedText* AddTopLabel(engine::Object& parent, const std::string& id, float fontSize, float top,
                                  float height);
// A child text of localization id `id` filling `parent`, placed in it by
// `alignment`.
Mirel::LocalizedText* AddFillLabel(engine::Object& parent, const char* name, const std::string& id, float fontSize,
                                   engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter);

}  // namespace Ombrel
