#pragma once
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Canvas;
}

namespace Ombrel {

// How the game screen is shared between the level and the interface, for a
// screen of a given size in pixels. Every game canvas is scaled the same way
// (`ConfigureCanvas`: at least 1080 x 1920 units upright, 1920 x 1080 lying).
//
// - Upright (and any screen too narrow for side columns): the interface
//   takes a top bar `kTopBarHeight` units high; the play area is the screen
//   below it (and above a banner's strip).
// - Wide: the level's column (`worldSize` units across) leaves at least
//   `kSideColumn` units free on each side; the interface sits in those side
//   columns and the play area is the whole screen above the banner's strip.
//
// The world is seen at `worldSize` world units per min(width, height)
// pixels: a portrait screen shows exactly `worldSize` across, any other
// shape at least that much both ways; a wide screen shows `kWideViewHeight`
// x `worldSize` from top to bottom (more of the level ahead, the level's
// column in the middle).
class ScreenLayout {
 public:
  using Rect = engine::UiRect::Rect;

  static constexpr float kReferenceShort = 1080, kReferenceLong = 1920;
  static constexpr float kTopBarHeight = 280;  // canvas units
  static constexpr float kSideColumn = 340;    // canvas units
  static constexpr float kWideViewHeight = 1.4f;

  struct Frame {
    bool wide = false;
    float canvasScale = 1;     // pixels per canvas unit
    float unitsPerPixel = 0;   // world units per pixel
    Rect screen;               // (0, 0, width, height)
    Rect play;                 // where the level shows, in pixels from the bottom-left
  };

  // The layout of a `width` x `height` screen whose bottom `bottomPadding`
  // pixels are taken (a banner). A screen without a size gives a zero frame.
  static Frame For(int width, int height, float worldSize, float bottomPadding = 0);
  // The current screen's, with the current camera's visible width and the
  // banner's strip of the safe area.
  static Frame Current();
  // Gives a game canvas the shared scaling.
  static void ConfigureCanvas(engine::Canvas& canvas);
};

}  // namespace Ombrel
