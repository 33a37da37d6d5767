#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A multicast event: listeners are called in the order they were added.
// Adding during a call takes effect from the next call; removing during a call
// takes effect at once (a removed listener that has not run yet is skipped).
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = uint32_t;

  Handle AddListener(Listener fn) {
    listeners_.push_back(std::make_unique<Entry>(Entry{nextHandle_, std::move(fn), true}));
    return nextHandle_++;
  }
  void RemoveListener(Handle h) {
    for (auto& l : listeners_)
      if (l->handle == h && l->live) {
        l->live = false;
        dirty_ = true;
        break;
      }
    if (depth_ == 0) Compact();
  }
  void RemoveAllListeners() {
    for (auto& l : listeners_) l->live = false;
    dirty_ = true;
    if (depth_ == 0) Compact();
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = listeners_.size();  // listeners added now wait for the next call
    for (size_t i = 0; i < n; ++i) {
      // Entries are boxed and only erased outside of calls, so this one stays
      // put even if the listener adds or removes listeners.
      Entry* e = listeners_[i].get();
      if (e->live) e->fn(args...);
    }
    if (--depth_ == 0) Compact();
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l->live;
    return n;
  }

 private:
  struct Entry {
    Handle handle;
    Listener fn;
    bool live;
  };
  void Compact() {
    if (!dirty_) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    dirty_ = false;
  }
  std::vector<std::unique_ptr<Entry>> listeners_;
  Handle nextHandle_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
