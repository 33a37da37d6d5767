#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Mirel {
class LocalizedText;
}

namespace Ombrel {

// The coin total on the screen: writes a whole number into the {{number}}
// of `label`, at once or counting up (or down) to it over a time, in game
// time. The text is written only when the shown number changes.
class CoinCounter : public engine::Component {
 public:
  engine::Ref<Mirel::LocalizedText> label;

  void SetValue(int64_t value);
  // Counts from the number shown now to `value` over `seconds` (0 or less:
  // at once).
  void CountTo(int64_t value, float seconds);
  int64_t Shown() const { return shown_; }
  int64_t Target() const { return to_; }

  void Update() override;

 private:
  void Write(int64_t value);
  int64_t from_ = 0, to_ = 0, shown_ = -1;
  float elapsed_ = 0, duration_ = 0;
};

}  // namespace Ombrel
