/*
 * Keeps the time of every kind of tween: delay, play head, loops, completion and killing. The
 * runner's Advance and the public jumps lead to MoveTo, which splits a forward move at loop ends,
 * has the subclass show each part through Evaluate, and fires the callbacks. Killing marks the
 * tween and leaves freeing it to its owner. Since callbacks can kill the tween midway, killed_ is
 * tested again after them.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/tween/Sequence.h"

namespace engine {

Tween::Tween() : life_(LifeBlock::Make()) {}

Tween::~Tween() {
  life_->alive = false;
  life_->Release();
}

Tween* Tween::SetEase(Ease ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  return this;
}

Tween* Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
  loopType_ = type;
  return this;
}

Tween* Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  // Once the tween has begun, a new delay applies only from the next Restart.
  if (!begun_ && position_ == 0) delayLeft_ = delay_;
  return this;
}

Tween* Tween::SetUpdate(bool unscaled) {
  unscaled_ = unscaled;
  return this;
}

Tween* Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return this;
}

Tween* Tween::SetLink(Object* target) {
  link_ = target;
  hasLink_ = target != nullptr;
  return this;
}

Tween* Tween::SetLink(Component* target) {
  linkComponent_ = target;
  hasComponentLink_ = target != nullptr;
  return this;
}

Tween* Tween::OnComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return this;
}

Tween* Tween::OnStepComplete(std::function<void()> fn) {
  onStepComplete_ = std::move(fn);
  return this;
}

Tween* Tween::OnKill(std::function<void()> fn) {
  onKill_ = std::move(fn);
  return this;
}

float Tween::FullDuration() const {
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return Duration() * static_cast<float>(loops_);
}

// The flags tell a tween that was never linked from one whose target is gone; the reference tests
// false in both cases.
bool Tween::LinkAlive() const {
  return (!hasLink_ || static_cast<bool>(link_)) && (!hasComponentLink_ || static_cast<bool>(linkComponent_));
}

float Tween::EasedFraction(float t) const { return EaseValue(ease_, t, overshoot_); }

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  if (killed_) return;  // a completion callback may have killed it
  killed_ = true;
  playing_ = false;
  life_->alive = false;
  if (onKill_) {
    // Moved out first, so the callable stays alive while it runs and cannot run twice.
    auto fn = std::move(onKill_);
    fn();
  }
}

// begun_ stays set, so Begin is not called again and the captured start values survive. The delay
// is left to the caller.
void Tween::Rewind() {
  position_ = 0;
  completedLoops_ = 0;
  complete_ = false;
  ResetLoop();
}

void Tween::Restart(bool includeDelay) {
  if (killed_) return;
  Rewind();
  delayLeft_ = includeDelay ? delay_ : 0;
  playing_ = true;
  // Without a delay the start value shows at once; with one, the target keeps its present value
  // until the delay has run out.
  if (delayLeft_ <= 0) MoveTo(0);
}

void Tween::Goto(float position) {
  if (killed_) return;
  delayLeft_ = 0;
  MoveTo(position);
}

void Tween::Complete() {
  if (killed_ || complete_) return;
  const float d = Duration();
  if (loops_ > 0 || d <= 0) {
    Goto(FullDuration() < std::numeric_limits<float>::infinity() ? FullDuration() : 0);
  } else {
    // An endless tween at 2.5 with one-second loops goes to 3.
    Goto((std::floor(position_ / d) + 1) * d);
  }
}

void Tween::Advance(float dt) {
  if (killed_ || !playing_ || complete_) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // The part of the frame beyond the delay is played: with 0.01 left and a step of 0.016, the
    // tween starts 0.006 in.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  MoveTo(position_ + dt);
}

float Tween::LoopLocal(int loop, float position) const {
  const float d = Duration();
  float local = position - static_cast<float>(loop) * d;
  // The epsilon in MoveTo can assign a position just short of a loop's start to that loop, which
  // would give a slightly negative time.
  if (local < 0) local = 0;
  if (local > d) local = d;
  return local;
}

float Tween::Mirror(int loop, float local) const {
  return (loopType_ == LoopType::Yoyo && (loop & 1)) ? Duration() - local : local;
}

void Tween::MoveTo(float p) {
  if (killed_) return;
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const float d = Duration();
  const float full = FullDuration();
  // Times summed frame by frame drift by a few ulps: a play head within
  // kEpsilon of a loop end counts as there.
  constexpr float kEpsilon = 1e-5f;
  if (p < 0) p = 0;
  if (p > full - kEpsilon) p = full;
  float prev = position_;

  if (d <= 0) {
    // An instant tween: one evaluation, then done.
    Evaluate(0, 0);
    position_ = 0;
  } else {
    auto loopOf = [&](float x) {
      int l = static_cast<int>(std::floor((x + kEpsilon) / d));
      if (l < 0) l = 0;
      // The very end belongs to the last loop: with three one-second loops, position 3 is the end
      // of loop 2, not the start of a loop 3.
      if (loops_ > 0 && l > loops_ - 1) l = loops_ - 1;
      return l;
    };
    int pl = loopOf(prev);
    const int nl = loopOf(p);
    if (p >= prev) {
      // Each loop end passed is shown and reported. From 0.8 to 2.3 with one-second loops, this
      // plays 0.8 to 1, then 0 to 1, and the call after it plays 0 to 0.3.
      while (pl < nl) {
        Evaluate(Mirror(pl, LoopLocal(pl, prev)), Mirror(pl, d));
        ++completedLoops_;
        position_ = static_cast<float>(pl + 1) * d;
        if (onStepComplete_) onStepComplete_();
        if (killed_) return;
        ++pl;
        ResetLoop();
        prev = static_cast<float>(pl) * d;
      }
      Evaluate(Mirror(pl, LoopLocal(pl, prev)), Mirror(pl, LoopLocal(pl, p)));
    } else {
      // A jump back shows only the loop it lands in, entered from its end; it fires no step
      // callbacks and leaves completedLoops_ as it is.
      if (pl != nl) ResetLoop();
      const float from = pl == nl ? LoopLocal(nl, prev) : d;
      Evaluate(Mirror(nl, from), Mirror(nl, LoopLocal(nl, p)));
    }
    if (killed_) return;
    // Endless loops keep the play head near the start (an even number of
    // loops back, so a yo-yo keeps its direction) to keep float precision.
    if (loops_ < 0 && nl >= 2) p -= static_cast<float>((nl / 2) * 2) * d;
    // Position 3.2 with endless one-second loops is stored as 1.2, still in an odd loop.
    position_ = p;
  }

  if (loops_ > 0 && (d <= 0 || p >= full) && !complete_) {
    // Set before the callbacks, so a Complete call from within them returns at once.
    complete_ = true;
    ++completedLoops_;
    if (onStepComplete_) onStepComplete_();
    if (onComplete_ && !killed_) onComplete_();
    // A child is kept alive because its sequence may play it again in the next loop.
    if (autoKill_ && !parent_) Kill();
  }
}

}  // namespace engine
