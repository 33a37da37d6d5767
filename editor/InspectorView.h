#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Sprite;
class Text;
}  // namespace engine

namespace Ombrel::Editor {

// The inspector panel: the selected item's id, placement and every field of
// its payload as rows of typed controls (a number typed in or stepped, a
// switch, a text; lists with rows to add and remove), each field's error
// beside it. The rows are given by the view; what a control does goes back
// through the callbacks by the field's path, and the view answers with the
// rows anew.
class InspectorView : public engine::Component {
 public:
  struct Field {
    enum class Kind { Heading, Number, Integer, Bool, Text, List };
    Kind kind = Kind::Number;
    std::string path;   // the field's path, handed back to the callbacks
    std::string label;
    std::string value;  // as shown
    std::string hint;   // the range, when the field has one
    std::string error;  // beside the field; empty when none
    float step = 0.25f; // what + and - add (numbers)
    int indent = 0;
    bool removable = false;  // a list's element: a button takes it out
  };

  // Committing a typed value: the reason it was refused, or empty.
  std::function<std::string(const std::string& path, const std::string& text)> onCommit;
  std::function<void(const std::string& path)> onToggle;
  std::function<void(const std::string& path, int direction)> onStep;
  std::function<void(const std::string& path)> onAdd;     // a list's "+"
  std::function<void(const std::string& path)> onRemove;  // an element's "x"

  // Shows `title` (with its icon) and the rows; no rows and no title hide it.
  void Show(const std::string& title, std::shared_ptr<engine::Sprite> icon, std::vector<Field> fields);
  void Hide();
  bool IsShown() const;
  // A field is being typed into (keys go to it, not to the view's shortcuts).
  bool IsTyping() const { return focus_ >= 0; }
  // Starts typing into the field of `path` (as a click on it does).
  void Focus(const std::string& path);
  const std::vector<Field>& Fields() const { return fields_; }

  void Awake() override;
  void Update() override;

 private:
  // Rows are made again at the next update (never inside a click on one).
  void Build();
  void Rebuild();
  bool dirty_ = false;
  void Type(int key);
  void Commit();
  void Cancel();
  engine::Object* content_ = nullptr;
  std::string title_;
  std::shared_ptr<engine::Sprite> icon_;
  std::vector<Field> fields_;
  int focus_ = -1;
  std::string typed_;
  engine::Text* focusText_ = nullptr;
  float scroll_ = 0;
};

}  // namespace Ombrel::Editor
