/*
 * Passes a hook registration from handle to handle and gives it up once, holding the Runtime's
 * life block to tell whether the Runtime still exists.
 */
#include "engine/core/PhaseHook.h"

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

PhaseHook::PhaseHook(Runtime* rt, LifeBlock* runtimeLife, uint32_t id) : rt_(rt), life_(runtimeLife), id_(id) {
  life_->Retain();
}

PhaseHook::PhaseHook(PhaseHook&& o) noexcept : rt_(o.rt_), life_(o.life_), id_(o.id_) {
  o.rt_ = nullptr, o.life_ = nullptr, o.id_ = 0;
}

PhaseHook& PhaseHook::operator=(PhaseHook&& o) noexcept {
  if (this != &o) {
    // The hook held so far is removed before the other one is taken over.
    Reset();
    rt_ = o.rt_, life_ = o.life_, id_ = o.id_;
    o.rt_ = nullptr, o.life_ = nullptr, o.id_ = 0;
  }
  return *this;
}

void PhaseHook::Reset() {
  if (!life_) return;
  // Cleared first: removing the hook may destroy whatever owns this handle.
  Runtime* rt = rt_;
  LifeBlock* life = life_;
  const uint32_t id = id_;
  rt_ = nullptr, life_ = nullptr, id_ = 0;
  // rt may only be used while the Runtime lives.
  if (life->alive) rt->RemovePhaseHook(id);
  life->Release();
}

PhaseHook::operator bool() const { return life_ && life_->alive; }

}  // namespace engine
