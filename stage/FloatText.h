#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Plexa {

// The JSON forms of floats that read back to the same bits. Finite floats
// are numbers. The values JSON has no number for are strings: "Infinity",
// "-Infinity", "NaN" for the default quiet NaN (bits 0x7fc00000) and
// "NaN:0x" plus eight hex digits for any other NaN ("NaN:0xffc00000").
class FloatText {
 public:
  // The string form of a non-finite float; empty for a finite one.
  static std::string NonFinite(float v);
  // The float a string form names; none for any other text.
  static std::optional<float> ParseNonFinite(std::string_view text);
  // The float nearest to `d` when `d` is within float range (a value that
  // rounds to the largest float counts); none beyond it or for non-finite `d`.
  static std::optional<float> FromDouble(double d);
};

}  // namespace Plexa
