#include "engine/core/Routine.h"

#include <new>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Frames up to kMaxPooled bytes, in classes of kClass bytes; each class keeps
// the frames that were given back, linked through their first bytes. The
// lists belong to the thread (routines run on the thread of their Runtime)
// and are freed when it ends.
constexpr std::size_t kClass = 64;
constexpr std::size_t kMaxPooled = 4096;
constexpr std::size_t kClasses = kMaxPooled / kClass;
struct FreeFrame {
  FreeFrame* next;
};
struct FramePool {
  FreeFrame* lists[kClasses] = {};
  bool open = true;  // false once the thread's pool is gone: frames go straight back
  ~FramePool() {
    open = false;
    for (FreeFrame*& head : lists)
      while (head) {
        FreeFrame* f = head;
        head = f->next;
        ::operator delete(static_cast<void*>(f));
      }
  }
};
thread_local FramePool framePool;
std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (size == 0 || size > kMaxPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  if (FreeFrame* f = framePool.lists[c]) {
    framePool.lists[c] = f->next;
    return f;
  }
  return ::operator new((c + 1) * kClass);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooled || !framePool.open) {
    ::operator delete(p);
    return;
  }
  auto* f = static_cast<FreeFrame*>(p);
  FreeFrame*& head = framePool.lists[ClassOf(size)];
  f->next = head;
  head = f;
}

// Both hand-overs return to the Runtime's resume loop, which resumes the
// routine that is now current, instead of transferring to it by a tail call:
// no platform needs tail calls for it (WebAssembly has them only as an
// extension), and the stack stays flat however many nested routines finish
// in a row. Outside a Runtime (no record) the hand-over is a plain call.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (!p.continuation) {
    if (p.record) p.record->done = true;
    return;
  }
  if (!p.record) {
    p.continuation.resume();
    return;
  }
  p.record->current = p.continuation;
  p.record->transfer = true;
}

void Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.record = parent.promise().record;
  child.continuation = parent;
  if (!child.record) {
    h_.resume();
    return;
  }
  child.record->current = h_;
  child.record->transfer = true;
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
