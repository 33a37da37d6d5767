/*
 * Lays out labelled pictures in a grid and renders them to one image. The size arithmetic is kept
 * apart from the drawing, so a caller can first shrink the cells to a limit and then pass the same
 * layout on to be drawn. Drawing builds a temporary runtime with a canvas, steps and renders it
 * once, and reads the pixels back from the window.
 */
#include "templates/ContactSheet.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/Window.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Ombrel {
namespace {

using engine::Vec2;

// A rectangle placed from the top-left corner of its parent, in pixels.
engine::Object* Place(engine::Object& parent, const char* name, float x, float y, float w, float h) {
  engine::Object* o = engine::Object::Create(name, &parent);
  auto& r = engine::UiRect::Of(*o);
  r.anchorMin = r.anchorMax = Vec2(0, 1);
  r.pivot = Vec2(0, 1);
  r.sizeDelta = Vec2(w, h);
  // Offsets here grow upwards, so a y of 40 down from the top becomes -40.
  r.anchoredPosition = Vec2(x, -y);
  return o;
}

// The picture as a texture (whose rows run bottom to top).
std::shared_ptr<engine::Texture> ToTexture(const LevelPreview::Picture& pic) {
  auto tex = engine::Texture::Create(pic.width, pic.height);
  const size_t row = static_cast<size_t>(pic.width) * 4;
  // Copies whole rows in reverse order: with a height of 3, texture row 0 takes picture row 2.
  for (int y = 0; y < pic.height; ++y)
    std::copy_n(pic.rgba.data() + (pic.height - 1 - y) * row, row, tex->Data() + y * row);
  tex->wrap = engine::Texture::Wrap::Clamp;
  tex->Apply();
  return tex;
}

}  // namespace

void ContactSheet::Size(int count, const Layout& l, int& width, int& height) {
  const int columns = std::max(1, std::min(l.columns, count));
  // Rounds up to whole rows: 23 entries in 10 columns need (23 + 9) / 10 = 3. With the default
  // layout that gives 10 + 10 * 190 = 1910 wide and 10 + 3 * 400 = 1210 high.
  const int rows = count > 0 ? (count + columns - 1) / columns : 0;
  width = l.gap + columns * (l.cellWidth + l.gap);
  height = l.gap + rows * (l.cellHeight + l.labelHeight + l.gap);
}

ContactSheet::Layout ContactSheet::Fit(int count, float cellShape, int maxWidth, int maxHeight) {
  Layout l;
  for (;;) {
    l.cellHeight = static_cast<int>(l.cellWidth * cellShape);
    int w = 0, h = 0;
    Size(count, l, w, h);
    // Stops at a width of 16 even if the sheet is still too large, so the result is not guaranteed
    // to fit. For 10 entries and a maxWidth of 1000, with height to spare, the width falls from
    // 180 to 88, as 110 + 10 * 88 = 990.
    if ((w <= maxWidth && h <= maxHeight) || l.cellWidth <= 16) return l;
    l.cellWidth -= 4;
  }
}

LevelPreview::Picture ContactSheet::Compose(const std::vector<Entry>& entries, const Layout& l,
                                            engine::Window& window) {
  LevelPreview::Picture sheet;
  Size(static_cast<int>(entries.size()), l, sheet.width, sheet.height);
  int dw = 0, dh = 0;
  window.DrawableSize(dw, dh);
  if (entries.empty() || dw < sheet.width || dh < sheet.height)
    throw std::runtime_error("the contact sheet does not fit the window");
  // Kept so the screen's values can be put back after drawing at the sheet's size.
  const int sw = engine::Screen::Width(), sh = engine::Screen::Height();
  const float dpi = engine::Screen::Dpi();

  engine::Runtime rt;
  engine::Object* root = rt.CreateObject("Sheet");
  root->AddComponent<engine::Canvas>();
  auto* back = Place(*root, "Back", 0, 0, static_cast<float>(sheet.width), static_cast<float>(sheet.height))
                   ->AddComponent<engine::Image>();
  back->color = engine::Color(0.16f, 0.17f, 0.2f, 1);
  // Must match the column count in Size, or cells would land outside the sheet.
  const int columns = std::max(1, std::min(l.columns, static_cast<int>(entries.size())));
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const float x = static_cast<float>(l.gap + (i % columns) * (l.cellWidth + l.gap));
    const float y = static_cast<float>(l.gap + (i / columns) * (l.cellHeight + l.labelHeight + l.gap));
    // An entry with an empty picture keeps its cell and label.
    if (e.picture.width > 0 && e.picture.height > 0) {
      // The 1.0 cap means small pictures are never enlarged. A 360 by 400 picture in a 180 by 360
      // cell gets 0.5, so it is drawn 180 by 200 and sits 160 down, resting on its label.
      const float scale = std::min({1.0f, static_cast<float>(l.cellWidth) / e.picture.width,
                                    static_cast<float>(l.cellHeight) / e.picture.height});
      const float w = e.picture.width * scale, h = e.picture.height * scale;
      auto* image = Place(*root, "Preview", x + (l.cellWidth - w) * 0.5f, y + (l.cellHeight - h), w, h)
                        ->AddComponent<engine::RawImage>();
      image->texture = ToTexture(e.picture);
    }
    auto* text = Place(*root, "Label", x, y + l.cellHeight, static_cast<float>(l.cellWidth),
                       static_cast<float>(l.labelHeight))
                     ->AddComponent<engine::Text>();
    text->text = e.label;
    text->fontSize = l.labelHeight * 0.62f;
    text->color = engine::Color(0.92f, 0.93f, 0.95f, 1);
  }
  rt.Step(0);
  auto& renderer = rt.GetSystem<engine::RenderSystem>();
  renderer.Render(sheet.width, sheet.height);
  const bool drawn = renderer.HasGl();
  renderer.Finish();
  const bool read = drawn && window.ReadPixels(sheet.width, sheet.height, sheet.rgba);
  // Restored before the throw, so a failed read leaves the screen's values as they were too.
  engine::Screen::Set(sw, sh, dpi);
  if (!read) throw std::runtime_error("the contact sheet could not be drawn");
  return sheet;
}

}  // namespace Ombrel
