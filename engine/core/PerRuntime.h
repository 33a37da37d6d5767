#pragma once
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

// A value of which every Runtime keeps its own: the state of one session
// (what a game's store, services and selections hold while it runs).
// Declared once, usually as a static member; each Runtime makes its value on
// first use, value-initialised, and destroys it with its systems, after
// every scene has been torn down. A new Runtime starts from a new value, so
// two Runtimes in one process share nothing through it and nothing needs
// resetting between them. Finding a value is an index into a table.
template <typename T>
class PerRuntime {
 public:
  PerRuntime() : slot_(detail::NextSystemSlot()) {}
  PerRuntime(const PerRuntime&) = delete;
  PerRuntime& operator=(const PerRuntime&) = delete;

  // The current Runtime's value, made now if need be. Throws
  // std::logic_error when no Runtime is running.
  T& Get() const { return In(Runtime::Current()); }
  T& In(Runtime& rt) const {
    if (RuntimeSystem* found = rt.SystemAt(slot_)) return static_cast<Box*>(found)->value;
    auto box = std::make_unique<Box>();
    T& value = box->value;
    rt.AdoptSystem(slot_, std::move(box));
    return value;
  }
  // The current Runtime's value if it has made one; null otherwise, and
  // when no Runtime is running.
  T* Find() const {
    if (!Runtime::HasCurrent()) return nullptr;
    RuntimeSystem* found = Runtime::Current().SystemAt(slot_);
    return found ? &static_cast<Box*>(found)->value : nullptr;
  }

 private:
  struct Box : RuntimeSystem {
    T value{};
  };
  size_t slot_;
};

}  // namespace engine
