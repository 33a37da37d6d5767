/*
 * Owns the tweens that play by themselves and advances them from a Late-phase hook. Adopting or
 * killing a tween leaves its slot in place; Step removes empty and killed slots after its loop, so
 * indices hold while callbacks run.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

namespace engine {

TweenRunner::TweenRunner(Runtime& rt) : rt_(rt) {
  hook_ = rt_.AddPhaseHook(FramePhase::Late, FramePriority::Tweens, [this] { Step(); });
  tweens_.reserve(64);
}

TweenRunner::~TweenRunner() {
  // The hook's function captures this, so it is dropped before the tweens go.
  hook_.Reset();
  tweens_.clear();
}

TweenRunner& TweenRunner::Init(Runtime& rt, size_t capacity) {
  TweenRunner& r = Of(rt);
  r.Reserve(capacity);
  return r;
}

std::unique_ptr<Tween> TweenRunner::Adopt(Tween* t) {
  for (auto& p : tweens_)
    if (p.get() == t) return std::move(p);  // the empty slot goes at the next pass
  return nullptr;
}

void TweenRunner::Step() {
  // A nested pass would erase slots under the outer loop.
  if (stepping_) return;
  stepping_ = true;
  const TimeState& clock = rt_.Clock();
  const float scaled = clock.deltaTime;
  const float unscaled = clock.unscaledDeltaTime;
  const size_t n = tweens_.size();  // tweens made now wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    // The tween's address stays valid even if a callback adds tweens and the vector reallocates.
    Tween* t = tweens_[i].get();
    if (!t || t->killed_) continue;
    if (!t->LinkAlive()) {
      t->Kill();
      continue;
    }
    t->Advance(t->unscaled_ ? unscaled : scaled);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t || t->killed_; });
  stepping_ = false;
}

int TweenRunner::KillLinkedTo(const Object* target) {
  int n = 0;
  for (auto& t : tweens_)
    if (t && !t->killed_ && t->hasLink_ && t->link_.Raw() == target) {
      t->Kill();
      ++n;
    }
  return n;
}

void TweenRunner::KillAll() {
  for (auto& t : tweens_)
    if (t) t->Kill();
}

size_t TweenRunner::ActiveCount() const {
  size_t n = 0;
  for (const auto& t : tweens_) n += t && !t->killed_;
  return n;
}

}  // namespace engine
