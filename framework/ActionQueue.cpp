/*
 * Runs the front action of a list and remembers in currentAction_ which one has started. Update
 * compares the two by identity, so an action put in front is started first, and the one it
 * displaced no longer counts as started.
 */
#include "framework/ActionQueue.h"

#include <iterator>
#include <stdexcept>

namespace Mirel {

std::shared_ptr<ActionQueue::Action> ActionQueue::Checked(Action action) {
  if (!action.completed) throw std::invalid_argument("An action needs a completed check");
  return std::make_shared<Action>(std::move(action));
}

void ActionQueue::Enqueue(Action action) { actions_.push_back(Checked(std::move(action))); }

void ActionQueue::Insert(size_t index, Action action) {
  if (index > actions_.size()) throw std::out_of_range("An action cannot be inserted past the end of the queue");
  actions_.insert(std::next(actions_.begin(), static_cast<std::ptrdiff_t>(index)), Checked(std::move(action)));
}

void ActionQueue::Clear() {
  actions_.clear();
  currentAction_.reset();
}

void ActionQueue::Update() {
  if (actions_.empty()) return;
  // Held here so a callback that clears the queue cannot free what runs.
  const std::shared_ptr<Action> first = actions_.front();
  if (first != currentAction_) {
    currentAction_ = first;
    if (first->start) first->start();
    return;
  }
  if (first->completed()) {
    // The completed check may itself have changed the queue, so the front is removed only if it is
    // still this action.
    if (!actions_.empty() && actions_.front() == first) actions_.pop_front();
    currentAction_.reset();
  } else if (first->update) {
    first->update();
  }
}

}  // namespace Mirel
