#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "services/OrderedMap.h"

namespace Vey {

// One value of an analytics payload: text, a flag, an integer or a number.
class PayloadValue {
 public:
  using Variant = std::variant<std::string, bool, int64_t, float, double>;

  PayloadValue(std::string s) : v_(std::move(s)) {}
  PayloadValue(std::string_view s) : v_(std::string(s)) {}
  PayloadValue(const char* s) : v_(std::string(s)) {}
  PayloadValue(bool b) : v_(b) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  PayloadValue(T i) : v_(static_cast<int64_t>(i)) {}
  PayloadValue(float f) : v_(f) {}
  PayloadValue(double d) : v_(d) {}

  const Variant& Value() const { return v_; }
  // The value's text: as it stands, "True"/"False", decimal, or the number in
  // the current culture's format (shortest text that reads back the same).
  std::string ToText() const;
  bool operator==(const PayloadValue&) const = default;

 private:
  Variant v_;
};

// A payload: values by name, in order.
using TrackerPayload = OrderedMap<PayloadValue>;

}  // namespace Vey
