#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.record) p.record->current = p.continuation;
    return p.continuation;
  }
  if (p.record) p.record->done = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.record = parent.promise().record;
  child.continuation = parent;
  if (child.record) child.record->current = h_;
  return h_;
}

void Routine::await_resume() {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

namespace detail {
void SetWait(RoutineRecord* r, WaitKind kind, float seconds) {
  if (!r) return;
  r->wait = kind;
  if (kind == WaitKind::Seconds) r->until = Time::TimeSinceStart() + seconds;
  if (kind == WaitKind::Realtime) r->until = Time::RealtimeSinceStartup() + seconds;
}
}  // namespace detail

}  // namespace engine
