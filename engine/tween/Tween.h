#pragma once
#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenRunner;

enum class LoopType {
  Restart,  // every loop starts over from the beginning
  Yoyo,     // every other loop plays backwards
};

// A timed change: a single value tween (Tweener) or a Sequence of them.
// Tweens are owned by the Runtime's TweenRunner, which advances the playing
// ones once per frame in the Late phase (after every LateUpdate), by
// the scaled frame time unless SetUpdate(unscaled = true).
//
// Hold a tween across frames as Ref<Tween> (or Ref<Sequence>): it tests false
// once the tween is killed. A tween is killed by Kill(), by completing (unless
// SetAutoKill(false)), or when the object it is linked to is destroyed
// (transform tweens are linked to their object). Kill leaves the target where
// it is and calls no completion callback.
//
// Setters return the tween, so calls chain:
//   Tweener::LocalMove(t, {0, 0, 0.25f}, 0.65f)->SetEase(Ease::OutQuad)->SetLoops(-1, LoopType::Yoyo);
class Tween {
 public:
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  LifeBlock* Life() const { return life_; }

  Tween* SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // `loops` plays in all; -1 forever. 0 counts as 1.
  Tween* SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween* SetDelay(float seconds);
  // With `unscaled` the tween runs on real frame time, whatever the time scale.
  Tween* SetUpdate(bool unscaled);
  // Without auto-kill a completed tween stays (paused at its end) until
  // restarted or killed.
  Tween* SetAutoKill(bool autoKill);
  // Killed when `target` is destroyed.
  Tween* SetLink(Object* target);
  // Killed when the component is destroyed (a body removed from a living
  // object, say).
  Tween* SetLink(Component* target);
  Tween* OnComplete(std::function<void()> fn);
  // After every loop, the last one included.
  Tween* OnStepComplete(std::function<void()> fn);
  Tween* OnKill(std::function<void()> fn);

  void Kill(bool complete = false);
  // Back to the very start (delay included) and playing; the values captured
  // at the first start are kept.
  void Restart(bool includeDelay = true);
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  // Jumps to `position` seconds (loops included, delay excluded).
  void Goto(float position);
  // Jumps to the end of the last loop; an endless tween to the end of the
  // current loop.
  void Complete();

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsInSequence() const { return parent_ != nullptr; }
  int CompletedLoops() const { return completedLoops_; }
  float Delay() const { return delay_; }
  Ease GetEase() const { return ease_; }
  int Loops() const { return loops_; }
  // One loop's length in seconds.
  virtual float Duration() const = 0;
  // All loops (infinity when endless), delay excluded.
  float FullDuration() const;
  // Seconds played since the start, loops included, delay excluded.
  float Position() const { return position_; }

 protected:
  Tween();
  // Called once, when the tween first plays (captures start values).
  virtual void Begin() {}
  // Shows one loop going from local time `from` to `to` (loop-relative
  // seconds after the yo-yo mirroring; `to` may be below `from`).
  virtual void Evaluate(float from, float to) = 0;
  // Called when a loop starts over (a sequence forgets what it has passed).
  virtual void ResetLoop() {}
  virtual bool LinkAlive() const;
  float EasedFraction(float t) const;
  Ease ease_ = kDefaultEase;
  float overshoot_ = kDefaultOvershoot;
  Ref<Object> link_;
  Ref<Component> linkComponent_;
  bool hasLink_ = false;
  bool hasComponentLink_ = false;

 private:
  friend class TweenRunner;
  friend class Sequence;
  // The runner's step: consumes the delay, then moves the play head.
  void Advance(float dt);
  void MoveTo(float position);
  void Rewind();
  float LoopLocal(int loop, float position) const;
  float Mirror(int loop, float local) const;

  LifeBlock* life_;
  Sequence* parent_ = nullptr;
  float delay_ = 0;
  float delayLeft_ = 0;
  float position_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int completedLoops_ = 0;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool begun_ = false;
  bool complete_ = false;
  bool killed_ = false;
  std::function<void()> onComplete_;
  std::function<void()> onStepComplete_;
  std::function<void()> onKill_;
};

}  // namespace engine
