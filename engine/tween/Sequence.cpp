/*
 * Plays child tweens and callbacks along one time line kept in order of start. Placing a tween
 * moves its ownership from the runner into an item here; the base class then calls Evaluate with
 * loop-local times, and Evaluate drives each child through that child's own MoveTo. Done flags
 * keep finished items from playing twice in a loop, until ResetLoop clears them.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Sequence::~Sequence() = default;

Sequence* Sequence::Create() { return TweenRunner::Of(Runtime::Current()).Add(std::make_unique<Sequence>()); }

void Sequence::AddItem(Item item) {
  // Sorted by start; equal starts keep the order they were added in.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float s, const Item& i) { return s < i.start; });
  lastStart_ = item.start;
  duration_ = std::max(duration_, item.end);
  items_.insert(at, std::move(item));
}

Sequence* Sequence::Place(float time, Tween* t) {
  if (!t || t == this) return this;
  if (t->IsInSequence() || !t->IsActive()) {
    Log::Warning("A tween that is killed or already in a sequence cannot be added to another sequence.");
    return this;
  }
  std::unique_ptr<Tween> owned = TweenRunner::Of(Runtime::Current()).Adopt(t);
  if (!owned) return this;
  // An endless child would have an infinite end, making this sequence's duration infinite and its
  // loop arithmetic meaningless.
  if (owned->loops_ < 0) {
    Log::Warning("An endless tween inside a sequence plays one loop.");
    owned->loops_ = 1;
  }
  owned->parent_ = this;
  Item item;
  // MoveTo knows nothing of delays, so the child's delay becomes part of its start. Placed at 2
  // with a delay of 0.5 and two loops of 1 second, it spans 2.5 to 4.5.
  item.start = std::max(time, 0.0f) + owned->delay_;
  item.end = item.start + owned->FullDuration();
  item.tween = std::move(owned);
  AddItem(std::move(item));
  // AddItem stored the delayed start; a following Join must line up with the time before the delay
  // (2 in that case, not 2.5).
  lastStart_ = std::max(time, 0.0f);
  return this;
}

Sequence* Sequence::Append(Tween* t) { return Place(duration_, t); }
Sequence* Sequence::Join(Tween* t) { return Place(lastStart_, t); }
Sequence* Sequence::Insert(float time, Tween* t) { return Place(time, t); }

Sequence* Sequence::AppendInterval(float seconds) {
  lastStart_ = duration_;
  duration_ += std::max(seconds, 0.0f);
  return this;
}

Sequence* Sequence::PrependInterval(float seconds) {
  const float s = std::max(seconds, 0.0f);
  // Shifting every item by the same amount keeps the list sorted.
  for (Item& i : items_) {
    i.start += s;
    i.end += s;
  }
  duration_ += s;
  lastStart_ += s;
  return this;
}

Sequence* Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence* Sequence::InsertCallback(float time, std::function<void()> fn) {
  Item item;
  item.start = item.end = std::max(time, 0.0f);
  item.callback = std::move(fn);
  AddItem(std::move(item));
  return this;
}

void Sequence::Evaluate(float from, float to) {
  if (to >= from) {
    // Forward: every item that has started and not yet ended in this loop,
    // in order of start, so a later start overrides an earlier one.
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (it.start > to) break;
      if (it.done) continue;
      if (it.callback) {
        // Set before the call, so a callback that moves this sequence again does not fire itself
        // twice.
        it.done = true;
        it.callback();
        if (IsComplete() || !IsActive()) return;
        continue;
      }
      if (!it.tween->IsActive()) {
        it.done = true;
        continue;
      }
      const float full = it.tween->FullDuration();
      const float local = to - it.start;
      it.tween->MoveTo(std::min(local, full));
      // A child's own callbacks may have killed this sequence.
      if (!IsActive()) return;
      if (local >= full) it.done = true;
    }
  } else {
    // Backward (a yo-yo's way back): the tweens whose span meets [to, from],
    // latest start first; callbacks fire only going forward.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (it.callback || !it.tween->IsActive()) continue;
      // Moving back from 3 to 2, an item spanning 1 to 2.5 still counts and is shown at its local
      // time 1.
      if (it.start > from || it.end < to) continue;
      const float full = it.tween->FullDuration();
      it.tween->MoveTo(std::clamp(to - it.start, 0.0f, full));
      it.done = false;
    }
  }
}

void Sequence::ResetLoop() {
  for (Item& it : items_) {
    it.done = false;
    if (it.tween) it.tween->Rewind();
  }
}

}  // namespace engine
