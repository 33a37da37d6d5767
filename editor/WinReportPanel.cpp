/*
 * Shows a title, a close button and coloured lines of text. SetReport only stores the content and
 * sets dirty_; the next Update rebuilds all the widgets, so several reports between two updates
 * cost one rebuild.
 */
#include "editor/WinReportPanel.h"

#include "editor/EditorWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Ombrel::Editor {
using W = EditorWidgets;
using engine::Vec2;

void WinReportPanel::SetReport(std::string title, std::vector<Line> lines) {
  title_ = std::move(title);
  lines_ = std::move(lines);
  dirty_ = true;
}

void WinReportPanel::Update() {
  if (dirty_) Rebuild();
}

void WinReportPanel::Rebuild() {
  dirty_ = false;
  W::Clear(GameObject());
  engine::Object* title = engine::Object::Create("Title", &GameObject());
  auto& tr = W::Fill(*title, engine::Vec4(10, 0, 60, 6));
  tr.anchorMin = Vec2(0, 1);
  tr.pivot = Vec2(0.5f, 1);
  tr.sizeDelta = Vec2(-70, 36);
  W::Label(*title, title_, 24);
  // onClose is looked up at the click, so it may be set or changed after the panel is built.
  engine::Button& close = W::Button(GameObject(), "x", [this] {
    if (onClose) onClose();
  });
  W::Place(close.GameObject(), Vec2(1, 1), Vec2(1, 1), Vec2(40, 34), Vec2(-8, -6));
  for (size_t i = 0; i < lines_.size(); ++i) {
    engine::Object* o = engine::Object::Create("Line", &GameObject());
    auto& r = engine::UiRect::Of(*o);
    r.anchorMin = Vec2(0, 1);
    r.anchorMax = Vec2(1, 1);
    r.pivot = Vec2(0.5f, 1);
    r.sizeDelta = Vec2(-20, 28);
    // Rows are 30 apart and 28 high, leaving a gap of 2: row 0 sits at -46, row 2 at -106.
    r.anchoredPosition = Vec2(0, -46 - 30.0f * static_cast<float>(i));
    W::Label(*o, lines_[i].text, 19, engine::Text::Alignment::MiddleLeft,
             lines_[i].good ? engine::Color(0.7f, 1, 0.72f, 1) : engine::Color(1, 0.7f, 0.64f, 1));
  }
}

}  // namespace Ombrel::Editor
