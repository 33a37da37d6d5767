#pragma once
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Window;
}

namespace Ombrel {

// A level drawn from straight above through the game's own renderer, for
// designers: every record spawned through its real item template into a
// stage of a Runtime of its own, patrol routes shown, one frame run so view
// cones, shades and tints are as in play, then an orthographic camera looking
// straight down (screen up is world +z, right is +x) fitted to the extent of
// everything drawn plus a margin.
class LevelPreview {
 public:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
    // The world rectangle shown: x from min.x to max.x, z from min.y (bottom
    // row) to max.y (top row).
    engine::Vec2 min{0, 0}, max{0, 0};
  };
  struct Options {
    float pixelsPerUnit = 24;  // lowered when the picture would outgrow the maximum
    int maxWidth = 2048, maxHeight = 2048;
    float margin = 0.5f;  // world units around the extent
    // More templates, registered in the preview's own Runtime after the
    // game's (none by default).
    std::function<void()> registerTemplates;
  };

  // Draws into the current GL context of `window` (whose drawable must be at
  // least as large as the picture). Throws std::runtime_error naming `name`
  // when the level cannot be read or spawned, or nothing is drawn; leaves no
  // global state behind (routes switch, screen size).
  static Picture Render(const std::vector<uint8_t>& level, const std::string& name, engine::Window& window,
                        const Options& options);
  static Picture Render(const std::vector<uint8_t>& level, const std::string& name, engine::Window& window) {
    return Render(level, name, window, Options{});
  }
};

}  // namespace Ombrel
