#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/EditorItem.h"

namespace Ombrel::Editor {

// One change of a document's items: the items at `removed`'s indices (in
// the list before the change, ascending) go, then `inserted` come in at
// their indices (in the list after the change, ascending). Replacing item i
// is removing it and inserting its new form at i. Undone by the reverse.
struct ItemChange {
  std::string label;  // what it does, for the undo menu: "Move", "Delete"...
  std::vector<std::pair<size_t, EditorItem>> removed;
  std::vector<std::pair<size_t, EditorItem>> inserted;

  // Carries it out on `items`; throws std::out_of_range (and changes
  // nothing) when an index does not fit.
  void Do(std::vector<EditorItem>& items) const;
  void Undo(std::vector<EditorItem>& items) const;
  ItemChange Reversed() const;
};

// The steps of a document's undo and redo, unlimited: each step is one or
// more changes carried out together. A new step drops the steps undone.
class EditHistory {
 public:
  // Adds `change` to the open step, or makes it a step of its own.
  void Record(ItemChange change);
  void BeginGroup(std::string_view label);
  void EndGroup();
  bool InGroup() const { return depth_ > 0; }

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // The label of the step Undo or Redo would take; "" for none.
  std::string UndoLabel() const;
  std::string RedoLabel() const;
  // Undoes / redoes one step on `items`; false when there is none.
  bool Undo(std::vector<EditorItem>& items);
  bool Redo(std::vector<EditorItem>& items);

  // Steps carried out now (undone ones not counted); the document compares
  // it with the one at its last save.
  size_t Position() const { return position_; }
  // Grows by one with every new step: tells a save's state from another
  // that happens to have the same position.
  size_t StepStamp() const { return position_ == 0 ? 0 : steps_[position_ - 1].stamp; }

 private:
  struct Step {
    std::string label;
    std::vector<ItemChange> changes;
    size_t stamp = 0;
  };
  std::vector<Step> steps_;
  size_t position_ = 0;
  int depth_ = 0;
  bool groupOpened_ = false;  // the open group has its step
  std::string groupLabel_;
  size_t nextStamp_ = 1;
};

}  // namespace Ombrel::Editor
