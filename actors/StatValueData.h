#pragma once

namespace Ombrel::Items {

// One stat: its maximum and its current value. Every operation keeps the
// current value at or below the maximum; nothing bounds it from below.
class StatValueData {
 public:
  StatValueData() = default;
  StatValueData(float base, float current) : baseValue(base), value(current) {}

  void Reset() { value = baseValue; }
  void SetBaseValue(float newBaseValue) {
    baseValue = newBaseValue;
    ClampValue();
  }
  void AddBaseValue(float baseValueModifier) {
    baseValue += baseValueModifier;
    ClampValue();
  }
  void AddValue(float valueModifier) {
    value += valueModifier;
    ClampValue();
  }
  void ClampValue() {
    if (value > baseValue) value = baseValue;
  }

  float baseValue = 0;
  float value = 0;
};

}  // namespace Ombrel::Items
