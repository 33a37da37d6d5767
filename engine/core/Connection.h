#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
class RuntimeEvent;

// One listener on an event, held for as long as the connection lives:
// destroying, resetting or assigning over it removes the listener. For events
// that outlive every owner (process-wide, static events), where an
// owner-bound listener alone would stay on the event after its owner. Given
// an owner, the listener is bound to it too, so it is not called once the
// owner is destroyed, even before the connection goes. The event must outlive
// the connection. On a RuntimeEvent it listens to the current Runtime's
// event, and the connection must not outlive that Runtime. Moves, never copies; an empty connection removes nothing.
class Connection {
 public:
  Connection() = default;
  template <typename... Args>
  Connection(Event<Args...>& event, std::type_identity_t<std::function<void(Args...)>> fn)
      : remove_([&event, h = event.AddListener(std::move(fn))] { event.RemoveListener(h); }) {}
  template <typename Owner, typename... Args>
  Connection(Event<Args...>& event, const Owner& owner, std::type_identity_t<std::function<void(Args...)>> fn)
      : remove_([&event, h = event.AddListener(owner, std::move(fn))] { event.RemoveListener(h); }) {}
  template <typename... Args>
  Connection(RuntimeEvent<Args...>& event, std::type_identity_t<std::function<void(Args...)>> fn)
      : Connection(event.Current(), std::move(fn)) {}
  template <typename Owner, typename... Args>
  Connection(RuntimeEvent<Args...>& event, const Owner& owner, std::type_identity_t<std::function<void(Args...)>> fn)
      : Connection(event.Current(), owner, std::move(fn)) {}
  Connection(Connection&& o) noexcept : remove_(std::exchange(o.remove_, nullptr)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Reset();
      remove_ = std::exchange(o.remove_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Reset(); }

  // Removes the listener now; nothing when empty.
  void Reset() {
    if (auto remove = std::exchange(remove_, nullptr)) remove();
  }
  bool Connected() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

}  // namespace engine
