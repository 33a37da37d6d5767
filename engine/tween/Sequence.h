#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens and callbacks placed on one time line. A tween put into a sequence
// belongs to it from then on (it no longer plays by itself; its own delay
// shifts its start, its own loops lengthen it). Where tweens of one value
// overlap, the one that started later sets the value, and it starts from the
// value the earlier one left at that time. A sequence's own ease is unused:
// each child keeps its own.
class Sequence : public Tween {
 public:
  Sequence() = default;
  ~Sequence() override;
  // A new, empty sequence in the current Runtime's TweenRunner.
  static Sequence* Create();

  // At the current end of the sequence.
  Sequence* Append(Tween* t);
  // At the start of the tween or interval added last.
  Sequence* Join(Tween* t);
  // At `time` seconds from the sequence's start.
  Sequence* Insert(float time, Tween* t);
  Sequence* AppendInterval(float seconds);
  Sequence* PrependInterval(float seconds);
  Sequence* AppendCallback(std::function<void()> fn);
  Sequence* InsertCallback(float time, std::function<void()> fn);

  float Duration() const override { return duration_; }
  size_t ItemCount() const { return items_.size(); }

  Sequence* SetEase(Ease e, float overshoot = kDefaultOvershoot) {
    Tween::SetEase(e, overshoot);
    return this;
  }
  Sequence* SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return this;
  }

 protected:
  void Evaluate(float from, float to) override;
  void ResetLoop() override;

 private:
  struct Item {
    float start = 0;
    float end = 0;
    std::unique_ptr<Tween> tween;
    std::function<void()> callback;
    bool done = false;
  };
  Sequence* Place(float time, Tween* t);
  void AddItem(Item item);
  std::vector<Item> items_;
  float duration_ = 0;
  float lastStart_ = 0;
};

}  // namespace engine
