#pragma once
// Timed routines: C++20 coroutines resumed by the Runtime between frames.
//
//   engine::Routine Blink(Sprite* s) {
//     for (int i = 0; i < 3; ++i) {
//       s->SetVisible(false);
//       co_await engine::WaitSeconds(0.1f);
//       s->SetVisible(true);
//       co_await engine::WaitFrame();
//     }
//   }
//   component->StartRoutine(Blink(sprite));
//
// A routine may co_await another Routine: the inner one runs at once and the
// outer resumes when it has finished.
#include "engine/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, Frame, FixedStep, EndOfFrame, Seconds, Realtime };

struct RoutineRecord;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRecord* record = nullptr;
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    // Routine frames come from per-size free lists that keep what ended, so
    // starting a routine like one that ran before allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine from another runs it inside the outer one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  Handle h_;
};

// Identifies a started routine; 0 is none.
struct RoutineHandle {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// One running routine, kept by the Runtime's scheduler.
struct RoutineRecord {
  uint32_t id = 0;
  void* owner = nullptr;  // the Component that started it
  Routine::Handle top;
  coro::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double until = 0;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  // Set when `current` changed to a routine that must run now (a child that
  // starts, a parent whose child finished): the Runtime resumes it in turn.
  bool transfer = false;
};

namespace detail {
void SetWait(RoutineRecord* r, WaitKind kind, float seconds);
}

// Resume in the next frame, after its Update calls.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().record, WaitKind::Frame, 0); }
  void await_resume() const noexcept {}
};
// Resume after the next physics step.
struct WaitFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().record, WaitKind::FixedStep, 0); }
  void await_resume() const noexcept {}
};
// Resume at the end of this frame, after rendering.
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().record, WaitKind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};
// Resume once `seconds` of scaled game time have passed (checked after Update).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().record, WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};
// Resume once `seconds` of real time have passed, whatever the time scale.
struct WaitRealtime {
  float seconds;
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise().record, WaitKind::Realtime, seconds); }
  void await_resume() const noexcept {}
};

}  // namespace engine
