/*
 * Counts a shown number towards a target. CountTo records the start, target and duration, Update
 * works out the number for the time elapsed, and Write passes it to the label only when it
 * changed.
 */
#include "presentation/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "framework/LocalizedText.h"

namespace Ombrel {

void CoinCounter::SetValue(int64_t value) { CountTo(value, 0); }

void CoinCounter::CountTo(int64_t value, float seconds) {
  // shown_ is -1 until the first write, so a first count starts from 0.
  from_ = std::max<int64_t>(shown_, 0);
  to_ = value;
  elapsed_ = 0;
  duration_ = seconds;
  if (seconds <= 0) Write(value);
}

void CoinCounter::Update() {
  if (shown_ == to_) return;
  elapsed_ += engine::Time::DeltaTime();
  const float t = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
  // Works from the fixed start, so rounding never adds up: from 10 to 20, a quarter of the way
  // gives 10 + 3 = 13.
  Write(from_ + static_cast<int64_t>(std::llround(static_cast<double>(to_ - from_) * t)));
}

void CoinCounter::Write(int64_t value) {
  if (value == shown_) return;
  shown_ = value;
  if (Mirel::LocalizedText* l = label.Get()) l->SetData("number", std::to_string(value));
}

}  // namespace Ombrel
