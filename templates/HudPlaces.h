#pragma once
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace Ombrel {

class HudPlacement;

// Where the game screen's interface elements go in the two layouts of
// ScreenLayout (canvas units): upright, a top bar across the screen with the
// buttons in its corners and the title, the objective row and the objective
// text stacked in its middle; wide, the same corners with the title and
// objective text in the left column and the objective row in the right one.
// Each call gives `o` a HudPlacement (replacing its rectangle's settings).
namespace HudPlaces {

constexpr float kMargin = 28;
constexpr float kCornerButton = 130;
// Below the corner buttons, in a wide layout's side columns.
constexpr float kBelowButtons = kMargin + kCornerButton + 28;

HudPlacement& TopLeftButton(engine::Object& o);
HudPlacement& TopRightButton(engine::Object& o);
// The plate behind the top bar (shown only upright).
HudPlacement& TopBar(engine::Object& o);
// Upright at `fontSize`, `top` units below the screen's top edge.
HudPlacement& LevelTitle(engine::Object& o, float fontSize, float top);
HudPlacement& ObjectiveRow(engine::Object& o);
HudPlacement& ObjectiveText(engine::Object& o);
// Under the top-right button: in the top bar upright, below the objective
// row in the right column when wide.
HudPlacement& CoinCounter(engine::Object& o, engine::Vec2 size);
// A rectangle over the play area: the screen below the top bar upright,
// the whole screen when wide.
HudPlacement& PlayArea(engine::Object& o);
// A centred panel box: `upright` in size, and no taller than `wideHeight`
// when lying.
HudPlacement& PanelBox(engine::Object& o, engine::Vec2 upright, float wideHeight);

}  // namespace HudPlaces
}  // namespace Ombrel
