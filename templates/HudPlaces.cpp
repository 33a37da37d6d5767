/*
 * Computes an upright and a wide rectangle for each element of the game screen and stores both on
 * the object's HudPlacement through Place. Nothing here chooses between the two. Offsets count
 * downwards as negative y, and stacked elements rely on each other's heights, so resizing one
 * means moving those below it.
 */
#include "templates/HudPlaces.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "presentation/HudPlacement.h"
#include "presentation/ScreenLayout.h"

namespace Ombrel::HudPlaces {
namespace {

using engine::Vec2;
using P = HudPlacement::Placement;

// The middle of the top bar, between the corner buttons.
constexpr float kBarMiddle = 1080 - 2 * (kMargin + kCornerButton + 12);
// A side column's usable width.
constexpr float kColumn = ScreenLayout::kSideColumn - 2 * kMargin;

// Reuses a HudPlacement already on the object, so placing it again overwrites both layouts instead
// of adding a second component.
HudPlacement& Place(engine::Object& o, const P& upright, const P& wide) {
  auto* p = o.GetComponent<HudPlacement>();
  if (!p) p = o.AddComponent<HudPlacement>();
  p->upright = upright;
  p->wide = wide;
  return *p;
}

}  // namespace

HudPlacement& TopLeftButton(engine::Object& o) {
  const P p = P::At(Vec2(0, 1), Vec2(0, 1), Vec2(kCornerButton), Vec2(kMargin, -kMargin));
  return Place(o, p, p);
}

HudPlacement& TopRightButton(engine::Object& o) {
  const P p = P::At(Vec2(1, 1), Vec2(1, 1), Vec2(kCornerButton), Vec2(-kMargin, -kMargin));
  return Place(o, p, p);
}

HudPlacement& TopBar(engine::Object& o) {
  P upright = P::At(Vec2(0, 1), Vec2(0.5f, 1), Vec2(0, ScreenLayout::kTopBarHeight), Vec2(0, 0));
  // Anchored to both upper corners, the plate takes the parent's full width; its own width of 0 is
  // only what is added to that.
  upright.anchorMax = Vec2(1, 1);
  P wide = upright;
  return Place(o, upright, wide.Hidden());
}

HudPlacement& LevelTitle(engine::Object& o, float fontSize, float top) {
  return Place(o, P::At(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(kBarMiddle, 72), Vec2(0, -top)).Font(fontSize),
               P::At(Vec2(0, 1), Vec2(0, 1), Vec2(kColumn, 72), Vec2(kMargin, -kBelowButtons)).Font(48));
}

HudPlacement& ObjectiveRow(engine::Object& o) {
  // The markers are laid out from the row's middle; half size in a column.
  return Place(o, P::At(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(kBarMiddle, 104), Vec2(0, -100)).Scaled(1),
               P::At(Vec2(1, 1), Vec2(0.5f, 1), Vec2(kColumn, 104), Vec2(-ScreenLayout::kSideColumn * 0.5f, -kBelowButtons))
                   .Scaled(0.5f));
}

HudPlacement& ObjectiveText(engine::Object& o) {
  // When wide, the title's 72 units start at 186, so the text at 186 + 84 = 270 leaves a gap of
  // 12.
  return Place(o, P::At(Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(1020, 64), Vec2(0, -208)).Font(48),
               P::At(Vec2(0, 1), Vec2(0, 1), Vec2(kColumn, 60), Vec2(kMargin, -kBelowButtons - 84)).Font(32));
}

HudPlacement& CoinCounter(engine::Object& o, Vec2 size) {
  return Place(o, P::At(Vec2(1, 1), Vec2(1, 1), size, Vec2(-kMargin, -(kMargin + kCornerButton + 12))),
               P::At(Vec2(1, 1), Vec2(1, 1), size, Vec2(-kMargin, -(kBelowButtons + 76))));
}

HudPlacement& PlayArea(engine::Object& o) {
  // Stretched over the parent, then shortened by the bar's height; moving the centre down by half
  // of that keeps the bottom edge in place.
  P upright = P::At(Vec2(0, 0), Vec2(0.5f), Vec2(0, -ScreenLayout::kTopBarHeight), Vec2(0, -ScreenLayout::kTopBarHeight * 0.5f));
  upright.anchorMax = Vec2(1, 1);
  P wide = P::At(Vec2(0, 0), Vec2(0.5f), Vec2(0), Vec2(0));
  wide.anchorMax = Vec2(1, 1);
  return Place(o, upright, wide);
}

HudPlacement& PanelBox(engine::Object& o, Vec2 upright, float wideHeight) {
  // The width is the same in both layouts: the level list's 860 x 1300 with a limit of 1040
  // becomes 860 x 1040 when wide.
  return Place(o, P::At(Vec2(0.5f), Vec2(0.5f), upright, Vec2(0)),
               P::At(Vec2(0.5f), Vec2(0.5f), Vec2(upright.x, std::min(upright.y, wideHeight)), Vec2(0)));
}

}  // namespace Ombrel::HudPlaces
