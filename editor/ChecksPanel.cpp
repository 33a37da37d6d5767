/*
 * Shows the level's problems as a title and a column of clickable rows. SetLines only stores a new
 * list and marks the panel dirty; the next Update then throws the old rows away and builds new
 * ones. A click goes out through onSelect with the item's number.
 */
#include "editor/ChecksPanel.h"

#include "editor/EditorWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Ombrel::Editor {
using W = EditorWidgets;
using engine::Vec2;

void ChecksPanel::SetLines(std::vector<Line> lines) {
  if (lines.size() == lines_.size()) {
    bool same = true;
    for (size_t i = 0; i < lines.size() && same; ++i)
      same = lines[i].text == lines_[i].text && lines[i].item == lines_[i].item;
    // The same list again keeps the existing rows and their buttons.
    if (same) return;
  }
  lines_ = std::move(lines);
  dirty_ = true;
}

void ChecksPanel::Update() {
  if (dirty_) Rebuild();
}

void ChecksPanel::Rebuild() {
  dirty_ = false;
  // The old children go first, or the new rows would be stacked on top of them.
  W::Clear(GameObject());
  const float row = 26;
  engine::Object* title = engine::Object::Create("Title", &GameObject());
  W::Place(*title, Vec2(0, 1), Vec2(0, 1), Vec2(600, row), Vec2(6, -4));
  const std::string head = lines_.empty() ? "Checks: the level is fine" : "Checks: " + std::to_string(lines_.size()) +
                                                                              (lines_.size() == 1 ? " problem" : " problems");
  W::Label(*title, head, 20, engine::Text::Alignment::MiddleLeft, lines_.empty() ? W::kTextColor : W::kErrorColor);
  for (size_t i = 0; i < lines_.size() && i < kMaxShown; ++i) {
    const Line& l = lines_[i];
    const long long item = l.item;
    engine::Object* o = engine::Object::Create("Check", &GameObject());
    auto& r = engine::UiRect::Of(*o);
    r.anchorMin = Vec2(0, 1);
    r.anchorMax = Vec2(1, 1);
    r.pivot = Vec2(0, 1);
    // The anchors span the parent's width, so -12 means 12 less than that: 6 on each side.
    r.sizeDelta = Vec2(-12, row - 2);
    // The title takes the first place, hence i + 1: row 0 lies at -30.
    r.anchoredPosition = Vec2(6, -4 - row * static_cast<float>(i + 1));
    auto* image = o->AddComponent<engine::Image>();
    image->color = engine::Color(1, 1, 1, item >= 0 ? 0.06f : 0.0f);
    auto* b = o->AddComponent<engine::Button>();
    // `item` is captured by value, because lines_ may be replaced while the button exists.
    b->onClick.AddListener(*b, [this, item] {
      if (onSelect && item >= 0) onSelect(item);
    });
    W::Label(*o, (item >= 0 ? "> " : "  ") + l.text, 17, engine::Text::Alignment::MiddleLeft,
             l.error ? engine::Color(1, 0.72f, 0.66f, 1) : engine::Color(1, 0.9f, 0.6f, 1));
  }
  if (lines_.size() > kMaxShown) {
    engine::Object* more = engine::Object::Create("More", &GameObject());
    // Takes the place right after the last row shown. Nine lines give eight rows and "... and 1
    // more".
    W::Place(*more, Vec2(0, 1), Vec2(0, 1), Vec2(600, row), Vec2(6, -4 - row * static_cast<float>(kMaxShown + 1)));
    W::Label(*more, "... and " + std::to_string(lines_.size() - kMaxShown) + " more", 17);
  }
}

}  // namespace Ombrel::Editor
