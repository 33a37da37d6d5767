/*
 * Keeps an editor document's changes as steps that can be undone and redone. Steps before
 * position_ are in effect, those from it on are undone. Record only stores a change and does not
 * touch the items, so the caller applies it; Undo and Redo edit the list they are given.
 */
#include "editor/EditHistory.h"

#include <stdexcept>

namespace Ombrel::Editor {

namespace {
using Entries = std::vector<std::pair<size_t, EditorItem>>;

// Whether removing `removed` from `size` items and then inserting
// `inserted` fits, without touching anything.
void CheckFits(size_t size, const Entries& removed, const Entries& inserted) {
  for (size_t i = 0; i < removed.size(); ++i)
    if (removed[i].first >= size || (i > 0 && removed[i].first <= removed[i - 1].first))
      throw std::out_of_range("an item change removes an item that is not there");
  // Cannot wrap below zero: strictly ascending indices under `size` are at most `size` many.
  size_t n = size - removed.size();
  // n grows with each insertion, so appending works: 3 items less 1 accept inserts at 2 and then
  // 3.
  for (size_t i = 0; i < inserted.size(); ++i, ++n)
    if (inserted[i].first > n || (i > 0 && inserted[i].first <= inserted[i - 1].first))
      throw std::out_of_range("an item change inserts past the end");
}

void Run(std::vector<EditorItem>& items, const Entries& removed, const Entries& inserted) {
  CheckFits(items.size(), removed, inserted);
  // From the back, so the indices still to be removed stay valid. The insertions run forwards
  // because their indices refer to the finished list.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) items.erase(items.begin() + static_cast<long>(it->first));
  for (const auto& [index, item] : inserted) items.insert(items.begin() + static_cast<long>(index), item);
}
}  // namespace

void ItemChange::Do(std::vector<EditorItem>& items) const { Run(items, removed, inserted); }

void ItemChange::Undo(std::vector<EditorItem>& items) const { Run(items, inserted, removed); }

ItemChange ItemChange::Reversed() const { return {label, inserted, removed}; }

void EditHistory::Record(ItemChange change) {
  // The group already has its step at the top, so this change joins it.
  if (depth_ > 0 && groupOpened_) {
    steps_[position_ - 1].changes.push_back(std::move(change));
    return;
  }
  steps_.resize(position_);  // what was undone cannot be redone any more
  Step step;
  step.label = depth_ > 0 ? groupLabel_ : change.label;
  step.stamp = nextStamp_++;
  step.changes.push_back(std::move(change));
  steps_.push_back(std::move(step));
  ++position_;
  groupOpened_ = depth_ > 0;
}

void EditHistory::BeginGroup(std::string_view label) {
  // Only the outermost group counts; nested ones add to its step and their labels are dropped.
  if (depth_++ == 0) {
    groupLabel_ = std::string(label);
    groupOpened_ = false;
  }
}

void EditHistory::EndGroup() {
  if (depth_ == 0) return;
  if (--depth_ == 0) groupOpened_ = false;
}

std::string EditHistory::UndoLabel() const { return CanUndo() ? steps_[position_ - 1].label : std::string(); }

std::string EditHistory::RedoLabel() const { return CanRedo() ? steps_[position_].label : std::string(); }

bool EditHistory::Undo(std::vector<EditorItem>& items) {
  // Refused inside a group, whose step may still be growing.
  if (!CanUndo() || depth_ > 0) return false;
  const Step& step = steps_[position_ - 1];
  // Last change first, since each one's indices assume the earlier changes are in place.
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) it->Undo(items);
  --position_;
  return true;
}

bool EditHistory::Redo(std::vector<EditorItem>& items) {
  if (!CanRedo() || depth_ > 0) return false;
  const Step& step = steps_[position_];
  for (const ItemChange& c : step.changes) c.Do(items);
  ++position_;
  return true;
}

}  // namespace Ombrel::Editor
