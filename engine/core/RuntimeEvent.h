#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/PerRuntime.h"

namespace engine {

// An event of which every Runtime has its own (see PerRuntime): listeners
// added while a Runtime is current hear what is raised while it is current,
// and go with it. Declared as a static member where the event belongs to a
// class rather than to one of its objects. Raising it where no listener was
// ever added, or with no Runtime running, calls nobody; adding or removing
// listeners needs a running Runtime (std::logic_error otherwise).
template <typename... Args>
class RuntimeEvent {
 public:
  using Listener = typename Event<Args...>::Listener;
  using Handle = typename Event<Args...>::Handle;

  // The current Runtime's event, made now if need be.
  Event<Args...>& Current() const { return events_.Get(); }

  Handle AddListener(Listener fn) { return Current().AddListener(std::move(fn)); }
  template <typename Owner>
  Handle AddListener(const Owner& owner, Listener fn) {
    return Current().AddListener(owner, std::move(fn));
  }
  void RemoveListener(Handle h) {
    if (Event<Args...>* e = events_.Find()) e->RemoveListener(h);
  }
  void RemoveAllListeners() {
    if (Event<Args...>* e = events_.Find()) e->RemoveAllListeners();
  }
  void Invoke(Args... args) {
    if (Event<Args...>* e = events_.Find()) e->Invoke(args...);
  }
  size_t ListenerCount() const {
    const Event<Args...>* e = events_.Find();
    return e ? e->ListenerCount() : 0;
  }

 private:
  PerRuntime<Event<Args...>> events_;
};

}  // namespace engine
