#pragma once
#include <string>
#include <vector>

#include "templates/LevelPreview.h"

namespace engine {
class Window;
}

namespace Ombrel {

// Level previews side by side on one picture, each centred in a cell of the
// same size with its label under it, in rows from the top left; drawn
// through the interface renderer.
class ContactSheet {
 public:
  struct Entry {
    std::string label;
    LevelPreview::Picture picture;  // shrunk to fit its cell when larger
  };
  struct Layout {
    int columns = 10;
    int cellWidth = 180, cellHeight = 360;  // the picture's room, in pixels
    int labelHeight = 30;
    int gap = 10;
  };

  // The sheet's size in pixels for `count` entries.
  static void Size(int count, const Layout& layout, int& width, int& height);
  // The cell size that fits `count` entries of the given shape (height over
  // width) within a picture of at most maxWidth by maxHeight.
  static Layout Fit(int count, float cellShape, int maxWidth, int maxHeight);
  // Draws into the current GL context of `window`, whose drawable must hold
  // the sheet; throws std::runtime_error when it cannot.
  static LevelPreview::Picture Compose(const std::vector<Entry>& entries, const Layout& layout,
                                       engine::Window& window);
};

}  // namespace Ombrel
