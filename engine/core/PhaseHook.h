#pragma once
#include <cstdint>

namespace engine {

class Runtime;
struct LifeBlock;

// Keeps one frame-phase hook of a Runtime registered (Runtime::AddPhaseHook).
// The hook goes when the handle is reset, assigned over or destroyed: at once,
// also from inside a phase (a hook removed before its turn does not run, a
// hook may remove itself). A handle that outlives its Runtime does nothing.
class PhaseHook {
 public:
  PhaseHook() = default;
  PhaseHook(PhaseHook&& o) noexcept;
  PhaseHook& operator=(PhaseHook&& o) noexcept;
  PhaseHook(const PhaseHook&) = delete;
  PhaseHook& operator=(const PhaseHook&) = delete;
  ~PhaseHook() { Reset(); }

  void Reset();
  // True while the hook is registered with a live Runtime.
  explicit operator bool() const;

 private:
  friend class Runtime;
  PhaseHook(Runtime* rt, LifeBlock* runtimeLife, uint32_t id);
  Runtime* rt_ = nullptr;
  LifeBlock* life_ = nullptr;  // the Runtime's, held while registered
  uint32_t id_ = 0;
};

}  // namespace engine
