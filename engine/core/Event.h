#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A multicast event: listeners are called in the order they were added.
// Adding during a call takes effect from the next call; removing during a call
// takes effect at once (a removed listener that has not run yet is skipped).
//
// A listener added for an owner (an object, a component, anything with a life
// block) lives as long as its owner: once the owner is destroyed it is never
// called again, also later in a call that is running, and it is dropped by
// itself; removing it by its handle stays allowed.
//
// A listener that throws ends the call: the listeners after it do not run
// this time, the event is left consistent (calls may nest and follow as
// usual) and the exception reaches the caller of Invoke.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Handle = uint32_t;

  Handle AddListener(Listener fn) { return Add(nullptr, std::move(fn)); }
  template <typename Owner>
  Handle AddListener(const Owner& owner, Listener fn) {
    return Add(owner.Life(), std::move(fn));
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
    // Restores the depth and drops removed listeners however the call ends.
    struct Scope {
      Event& e;
      explicit Scope(Event& ev) : e(ev) { ++e.depth_; }
      ~Scope() {
        if (--e.depth_ == 0) e.Compact();
      }
    } scope(*this);
    const size_t n = listeners_.size();  // listeners added now wait for the next call
    for (size_t i = 0; i < n; ++i) {
      // Entries are boxed and only erased outside of calls, so this one stays
      // put even if the listener adds or removes listeners.
      Entry* e = listeners_[i].get();
      if (!e->live) continue;
      if (e->owner && !e->owner->alive) {
        e->live = false;
        dirty_ = true;
        continue;
      }
      e->fn(args...);
    }
  }
  // Listeners that would be called now (owners alive, not removed).
  size_t ListenerCount() const {
    size_t n = 0;
    for (const auto& l : listeners_) n += l->Callable();
    return n;
  }

 private:
  struct Entry {
    Handle handle;
    Listener fn;
    bool live = true;
    LifeBlock* owner = nullptr;  // held while the entry exists
    Entry(Handle h, Listener f, LifeBlock* o) : handle(h), fn(std::move(f)), owner(o) {
      if (owner) owner->Retain();
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() {
      if (owner) owner->Release();
    }
    bool Callable() const { return live && (!owner || owner->alive); }
  };
  Handle Add(LifeBlock* owner, Listener fn) {
    // Listeners of destroyed owners are swept now and then, so an event that
    // is rarely invoked does not collect them.
    if (depth_ == 0 && listeners_.size() >= sweepAt_) {
      for (auto& l : listeners_)
        if (!l->Callable()) l->live = false, dirty_ = true;
      Compact();
      sweepAt_ = std::max<size_t>(kFirstSweep, listeners_.size() * 2);
    }
    listeners_.push_back(std::make_unique<Entry>(nextHandle_, std::move(fn), owner));
    const Handle h = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    return h;
  }
  void Compact() {
    if (!dirty_) return;
    std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    dirty_ = false;
  }
  static constexpr size_t kFirstSweep = 8;
  std::vector<std::unique_ptr<Entry>> listeners_;
  size_t sweepAt_ = kFirstSweep;
  Handle nextHandle_ = 1;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
