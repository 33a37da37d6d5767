#include "alarm/Alarm.h"

#include "engine/core/Object.h"

namespace Ombrel {

Alarm& Alarm::On(engine::Object& level) {
  if (Alarm* alarm = level.GetComponent<Alarm>()) return *alarm;
  return *level.AddComponent<Alarm>();
}

void Alarm::Raise() {
  if (state_ != State::Calm) return;
  state_ = State::Raised;
  delayCounter_ = 0;
  onRaised.Invoke();
}

void Alarm::Advance(float seconds, float delaySeconds) {
  if (state_ != State::Raised) return;
  delayCounter_ += seconds;
  // Sixty frames of 1/60 s sum to 0.9999997 s: a ten-thousandth of the delay
  // is far more than that rounding and far less than any frame.
  if (delayCounter_ < delaySeconds * (1.0f - 1e-4f)) return;
  state_ = State::InForce;
  onInForce.Invoke();
}

void Alarm::End() {
  if (state_ != State::Raised && state_ != State::InForce) return;
  state_ = State::Ended;
  onEnded.Invoke();
}

}  // namespace Ombrel
