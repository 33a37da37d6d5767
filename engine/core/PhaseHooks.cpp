/*
 * Keeps each phase's hooks in a list sorted by priority and calls them in turn. While a pass runs,
 * passDepth_ is above zero and the lists keep their shape: additions wait in pending_ and removals
 * only clear a live flag. When the outermost pass ends, Settle erases dead entries, then inserts
 * the pending ones still live.
 */
#include "engine/core/PhaseHooks.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

uint32_t PhaseHooks::Add(FramePhase phase, int priority, std::function<void()> fn) {
  const uint32_t id = nextId_++;
  // After 4294967295 the counter wraps, and 0 is skipped.
  if (nextId_ == 0) nextId_ = 1;
  Entry entry{id, priority, std::move(fn), true};
  if (passDepth_ > 0)
    pending_.emplace_back(phase, std::move(entry));
  else
    Insert(phase, std::move(entry));
  return id;
}

void PhaseHooks::Insert(FramePhase phase, Entry entry) {
  auto& v = hooks_[static_cast<size_t>(phase)];
  // Lands after equal priorities: adding 200 to 100, 200, 300 gives index 2.
  auto at = std::upper_bound(v.begin(), v.end(), entry.priority, [](int p, const Entry& e) { return p < e.priority; });
  v.insert(at, std::move(entry));
}

void PhaseHooks::Remove(uint32_t id) {
  for (auto& [phase, entry] : pending_)
    if (entry.id == id) entry.live = false;
  for (auto& v : hooks_)
    for (size_t i = 0; i < v.size(); ++i) {
      if (v[i].id != id) continue;
      if (passDepth_ > 0) {
        // Only flagged, since Run may be inside this very function.
        v[i].live = false;
        dirty_ = true;
        return;
      }
      // What the hook holds dies after the erase: it may own other handles.
      std::function<void()> gone = std::move(v[i].fn);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void PhaseHooks::Run(FramePhase phase) {
  auto& v = hooks_[static_cast<size_t>(phase)];
  ++passDepth_;
  // Nothing is inserted into or erased from a list while a phase runs.
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].live) continue;
    try {
      v[i].fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("A frame hook failed: ") + e.what());
    } catch (...) {
      Log::Error("A frame hook failed");
    }
  }
  // A nested pass leaves settling to the outer one, which may still be walking a list.
  if (--passDepth_ == 0) Settle();
}

void PhaseHooks::Settle() {
  if (dirty_) {
    dirty_ = false;
    for (auto& v : hooks_) {
      // Outlives the erase, so a destroyed hook's handles can call Remove on a settled list.
      std::vector<std::function<void()>> gone;
      for (auto& e : v)
        if (!e.live) gone.push_back(std::move(e.fn));
      std::erase_if(v, [](const Entry& e) { return !e.live; });
    }
  }
  if (!pending_.empty()) {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [phase, entry] : pending)
      if (entry.live) Insert(phase, std::move(entry));
  }
}

}  // namespace engine
