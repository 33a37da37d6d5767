/*
 * Shows a titled list of fields as rows and turns presses and keys into calls of the owner's
 * callbacks. Show stores the fields and Build only marks the rows as out of date; the next Update
 * makes them again from the stored fields. At most one field has the focus, held as an index into
 * the fields, and its text gathers in a buffer apart from the field's value until Commit hands it
 * to onCommit or Cancel drops it. Toggles, steps, additions and removals go straight to their
 * callbacks with the field's path.
 */
#include "editor/InspectorView.h"

#include <algorithm>

#include "editor/EditorKeys.h"
#include "editor/EditorWidgets.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Ombrel::Editor {
namespace {
using W = EditorWidgets;
using engine::Vec2;
// A row with the 4 units of gap under it, 38 in all; the wheel scrolls by two of these per unit of
// its delta.
constexpr float kRow = W::kRowHeight + 4;

// Whether a screen point is inside the object's rectangle.
bool Under(engine::Object& o, Vec2 p) {
  engine::Vec3 c[4];
  // Corner 0 is the lowest on both axes and corner 2 the opposite one, which is enough for an
  // upright rectangle.
  engine::UiRect::Of(o).GetWorldCorners(c);
  return p.x >= c[0].x && p.x <= c[2].x && p.y >= c[0].y && p.y <= c[2].y;
}

// The character a key types, or 0 when it types none that a field accepts. Shift turns 'a' (97)
// into 'A' (65); a digit with Shift gives nothing.
char Printable(int key, bool shift) {
  if (key >= 'a' && key <= 'z') return static_cast<char>(shift ? key - 32 : key);
  if (key >= '0' && key <= '9' && !shift) return static_cast<char>(key);
  if (key == '-') return shift ? '_' : '-';
  if (key == '.' || key == ',' || key == '/' || key == ' ') return static_cast<char>(key);
  if (key == '=' && shift) return '+';
  return 0;
}
}  // namespace

void InspectorView::Awake() {
  GameObject().AddComponent<engine::RectMask>();
  content_ = engine::Object::Create("Rows", &GameObject());
  auto& r = engine::UiRect::Of(*content_);
  r.anchorMin = Vec2(0, 1);
  r.anchorMax = Vec2(1, 1);
  // Pinned by its top edge, the content grows downward, and a positive y position moves it up,
  // which is how scrolling works.
  r.pivot = Vec2(0.5f, 1);
  r.sizeDelta = Vec2(0, 10);
  GameObject().SetActive(false);
}

bool InspectorView::IsShown() const { return GameObject().ActiveSelf(); }

void InspectorView::Show(const std::string& title, std::shared_ptr<engine::Sprite> icon, std::vector<Field> fields) {
  // The same title keeps its scroll, so new rows after an edit do not jump back to the top.
  if (title != title_) scroll_ = 0;
  title_ = title;
  icon_ = std::move(icon);
  fields_ = std::move(fields);
  // The index belonged to the old fields and could point at another one, or past the end, in the
  // new list.
  focus_ = -1;
  GameObject().SetActive(true);
  Build();
}

void InspectorView::Hide() {
  focus_ = -1;
  title_.clear();
  fields_.clear();
  GameObject().SetActive(false);
}

// Starts typing in the field with this path. The buffer starts empty, not with the old value. An
// unknown path, or a field that takes no text, leaves the focus as it was.
void InspectorView::Focus(const std::string& path) {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].path == path && (fields_[i].kind == Field::Kind::Number || fields_[i].kind == Field::Kind::Integer ||
                                    fields_[i].kind == Field::Kind::Text)) {
      focus_ = static_cast<int>(i);
      typed_.clear();
      Build();
      return;
    }
}

// Called from the listeners of buttons that sit in the rows themselves, so the rows must not be
// destroyed here while such a button is still handling its press.
void InspectorView::Build() { dirty_ = true; }

void InspectorView::Rebuild() {
  dirty_ = false;
  W::Clear(*content_);
  // It pointed into the rows just destroyed; it is set again below only if a field has the focus.
  focusText_ = nullptr;
  // The top of the next row, falling as rows are added: the 44-unit head starts at -6 and the
  // first field at -54.
  float y = -6;
  auto row = [&](float height) {
    engine::Object* o = engine::Object::Create("Row", content_);
    auto& r = engine::UiRect::Of(*o);
    r.anchorMin = Vec2(0, 1);
    r.anchorMax = Vec2(1, 1);
    r.pivot = Vec2(0.5f, 1);
    r.sizeDelta = Vec2(-16, height);
    r.anchoredPosition = Vec2(0, y);
    y -= height + 4;
    return o;
  };
  {
    engine::Object* head = row(44);
    if (icon_) {
      engine::Object* pic = engine::Object::Create("Icon", head);
      W::Place(*pic, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(40, 40), Vec2(0, 0));
      pic->AddComponent<engine::Image>()->sprite = icon_;
    }
    // Long names smaller, so the title fits the panel.
    const float fit = 560.0f / static_cast<float>(std::max<size_t>(1, title_.size()));
    // Up to 21 characters keep the full size of 26; a title of 40 gets 14.
    engine::Text& t = W::Label(*head, title_, std::min(26.0f, fit));
    W::Fill(t.GameObject(), engine::Vec4(icon_ ? 48 : 4, 0, 0, 0));
  }
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    engine::Object* o = row(W::kRowHeight);
    const float indent = 14.0f * f.indent;
    if (f.kind == Field::Kind::Heading) {
      engine::Text& t = W::Label(*o, f.label, 20, engine::Text::Alignment::MiddleLeft, W::kAccentColor);
      W::Fill(t.GameObject(), engine::Vec4(indent, 0, 0, 0));
    } else {
      engine::Text& label = W::Label(*o, f.label, 19);
      W::Fill(label.GameObject(), engine::Vec4(indent, 0, 0, 0));
      auto& lr = engine::UiRect::Of(label.GameObject());
      lr.anchorMax = Vec2(0.42f, 1);
      lr.sizeDelta = Vec2(-indent, 0);
      lr.anchoredPosition = Vec2(indent * 0.5f, 0);
    }
    // The control fills the right part of the row; buttons at its end.
    float right = 0;
    auto button = [&](const std::string& text, std::function<void()> fn, float width) {
      engine::Button& b = W::Button(*o, text, std::move(fn));
      b.GameObject().SetName(text + " " + f.path);
      // Buttons line up from the right end inward, and `right` is the width used so far. A
      // removable number has x, + and -, which makes 34 + 34 + 34 = 102, and its text box ends
      // that far from the edge.
      W::Place(b.GameObject(), Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(width, W::kRowHeight - 2), Vec2(-right, 0));
      right += width + 4;
    };
    // The listeners keep their own copy of the path, since `f` refers into a list that Show and
    // Hide replace.
    const std::string path = f.path;
    if (f.removable && onRemove) button("x", [this, path] { onRemove(path); }, 30);
    switch (f.kind) {
      case Field::Kind::Heading:
        break;
      case Field::Kind::List:
        if (onAdd) button("+", [this, path] { onAdd(path); }, 34);
        break;
      case Field::Kind::Bool: {
        const bool on = f.value == "true";
        engine::Button& b = W::Button(*o, on ? "on" : "off", [this, path] {
          if (onToggle) onToggle(path);
        }, on ? W::kAccentColor : W::kButtonColor);
        b.GameObject().SetName("Toggle " + path);
        auto& r = engine::UiRect::Of(b.GameObject());
        r.anchorMin = Vec2(0.44f, 0);
        r.anchorMax = Vec2(0.44f, 1);
        r.pivot = Vec2(0, 0.5f);
        r.sizeDelta = Vec2(90, -2);
        r.anchoredPosition = Vec2(0, 0);
        break;
      }
      case Field::Kind::Number:
      case Field::Kind::Integer:
        button("+", [this, path] {
          if (onStep) onStep(path, 1);
        }, 30);
        button("-", [this, path] {
          if (onStep) onStep(path, -1);
        }, 30);
        [[fallthrough]];
      case Field::Kind::Text: {
        const bool focused = static_cast<int>(i) == focus_;
        engine::Object& box = W::Panel(*o, ("Field " + path).c_str(), focused ? engine::Color(0.16f, 0.30f, 0.46f, 1)
                                                              : engine::Color(0.17f, 0.18f, 0.22f, 1));
        auto& r = engine::UiRect::Of(box);
        r.anchorMin = Vec2(0.44f, 0);
        r.anchorMax = Vec2(1, 1);
        r.pivot = Vec2(0, 0.5f);
        r.sizeDelta = Vec2(-right, -2);
        r.anchoredPosition = Vec2(0, 0);
        const int index = static_cast<int>(i);
        auto* b = box.AddComponent<engine::Button>();
        b->onClick.AddListener(*b, [this, index] {
          focus_ = index;
          typed_.clear();
          Build();
        });
        // While focused, the box shows only what was typed and a cursor; value, hint and error
        // colour return once the focus goes.
        std::string shown = focused ? typed_ + "|" : f.value;
        if (!focused && !f.hint.empty()) shown += "   " + f.hint;
        engine::Text& t = W::Label(box, shown, 19);
        if (!f.error.empty() && !focused) t.color = W::kErrorColor;
        if (focused) focusText_ = &t;
        break;
      }
    }
    if (!f.error.empty()) {
      engine::Object* e = row(W::kRowHeight * 1.4f);
      engine::Text& t = W::Label(*e, f.error, 16, engine::Text::Alignment::UpperLeft, W::kErrorColor);
      W::Fill(t.GameObject(), engine::Vec4(indent + 8, 0, 4, 0));
    }
  }
  // `y` is negative by now, so its opposite is the height of all the rows, which the scroll limit
  // is worked out from.
  engine::UiRect::Of(*content_).sizeDelta = Vec2(0, -y);
  engine::UiRect::Of(*content_).anchoredPosition = Vec2(0, scroll_);
}

void InspectorView::Update() {
  if (!IsShown()) return;
  if (dirty_) Rebuild();
  // The wheel over the panel scrolls it.
  const float wheel = engine::Input::WheelDelta();
  if (wheel != 0) {
    if (Under(GameObject(), engine::Input::PointerPosition())) {
      const float height = engine::UiRect::Of(*content_).sizeDelta.y;
      const float room = engine::UiRect::Of(GameObject()).Size().y;
      // The outer max keeps the upper limit from going below zero when the rows are shorter than
      // the panel; then the scroll stays at 0.
      scroll_ = std::clamp(scroll_ - wheel * kRow * 2, 0.0f, std::max(0.0f, height - room));
      engine::UiRect::Of(*content_).anchoredPosition = Vec2(0, scroll_);
    }
  }
  if (focus_ < 0) return;
  // A press anywhere but on the field takes what was typed, as Return does.
  if (engine::Input::PointerDown() && focusText_) {
    // The text's parent is the field's box, so a press on the box's margin still counts as on the
    // field.
    if (!Under(*focusText_->GameObject().Parent(), engine::Input::PointerPosition())) {
      Commit();
      return;
    }
  }
  for (int key : engine::Input::KeysDown()) {
    Type(key);
    // Return, Tab or Escape ended the typing; further keys of this frame are dropped, as Commit
    // needs a valid focus index.
    if (focus_ < 0) return;
  }
}

void InspectorView::Type(int key) {
  if (key == EditorKeys::Return || key == EditorKeys::KeypadEnter || key == EditorKeys::Tab) {
    Commit();
  } else if (key == EditorKeys::Escape) {
    Cancel();
  } else if (key == EditorKeys::Backspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (const char c = Printable(key, EditorKeys::Shift())) {
    if (typed_.size() < 64) typed_ += c;
  }
  // Typing changes the shown text in place, without making the rows again.
  if (focusText_ && focus_ >= 0) focusText_->text = typed_ + "|";
}

void InspectorView::Commit() {
  // Copied before the callback, which may call Show and replace the fields and the focus.
  const Field f = fields_[static_cast<size_t>(focus_)];
  const std::string text = typed_;
  focus_ = -1;
  // Nothing typed leaves the value alone: onCommit is not called, so a field cannot be emptied
  // this way.
  if (text.empty()) {
    Build();
    return;
  }
  std::string error = onCommit ? onCommit(f.path, text) : std::string();
  // The view answers a good value with new rows; a refused one stays shown
  // with its reason.
  for (Field& g : fields_)
    if (g.path == f.path && !error.empty()) g.error = error;
  Build();
}

// The typed text is left in the buffer, harmless because each way of gaining the focus clears it
// first.
void InspectorView::Cancel() {
  focus_ = -1;
  Build();
}

}  // namespace Ombrel::Editor
