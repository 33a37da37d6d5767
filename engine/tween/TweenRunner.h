#pragma once
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

// The Runtime's tween player. It owns every tween and advances the playing
// ones once per frame, in the Late phase (after every component's LateUpdate,
// at FramePriority::Tweens), by the frame's scaled time step or, for
// tweens set to unscaled, by the real one. Tweens made during the pass start
// in the next frame's pass; killed ones are freed at the end of the pass.
class TweenRunner : public RuntimeSystem {
 public:
  explicit TweenRunner(Runtime& rt);
  ~TweenRunner() override;

  static TweenRunner& Of(Runtime& rt) { return rt.GetSystem<TweenRunner>(); }
  // Sets the runner up with its default settings and room for `capacity`
  // tweens before it needs to grow.
  static TweenRunner& Init(Runtime& rt, size_t capacity = 256);

  template <typename T>
  T* Add(std::unique_ptr<T> t) {
    T* raw = t.get();
    tweens_.push_back(std::move(t));
    return raw;
  }
  // Takes a tween out of the runner (a sequence adopting it).
  std::unique_ptr<Tween> Adopt(Tween* t);

  // One pass; the Runtime calls it every frame.
  void Step();
  // Kills every tween linked to `target`; how many.
  int KillLinkedTo(const Object* target);
  void KillAll();
  // Tweens alive and not in a sequence.
  size_t ActiveCount() const;
  void Reserve(size_t n) { tweens_.reserve(n); }

 private:
  Runtime& rt_;
  PhaseHook hook_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  bool stepping_ = false;
};

}  // namespace engine
