/*
 * Turns non-finite floats into text and back without losing a bit, and narrows doubles to floats
 * without overflow. NonFinite and ParseNonFinite mirror each other, sharing the prefix and the
 * default NaN bits, so a change to one form must be made in both.
 */
#include "stage/FloatText.h"
#include "engine/core/BitCast.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Plexa {
namespace {
constexpr uint32_t kQuietNaN = 0x7fc00000u;
constexpr std::string_view kBitsPrefix = "NaN:0x";
}  // namespace

std::string FloatText::NonFinite(float v) {
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (!std::isnan(v)) return {};
  const uint32_t bits = engine::BitCast<uint32_t>(v);
  if (bits == kQuietNaN) return "NaN";
  char hex[8];
  // Takes four bits at a time from the top, shifting by 28, 24 and so on to 0, so leading zeros
  // are kept.
  for (int i = 0; i < 8; ++i) hex[i] = "0123456789abcdef"[(bits >> (28 - 4 * i)) & 0xF];
  return std::string(kBitsPrefix) + std::string(hex, 8);
}

std::optional<float> FloatText::ParseNonFinite(std::string_view text) {
  if (text == "Infinity") return std::numeric_limits<float>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return engine::BitCast<float>(kQuietNaN);
  if (text.size() != kBitsPrefix.size() + 8 || !text.starts_with(kBitsPrefix)) return std::nullopt;
  uint32_t bits = 0;
  const char* first = text.data() + kBitsPrefix.size();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, bits, 16);
  // Stopping short of the end means a character that is not a hex digit.
  if (ec != std::errc() || end != last) return std::nullopt;
  const float v = engine::BitCast<float>(bits);
  // "NaN:0x3f800000" is refused here: those bits are 1.0.
  if (!std::isnan(v)) return std::nullopt;  // a number has its own form
  return v;
}

std::optional<float> FloatText::FromDouble(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and the next power of two: values
  // below it round to the largest float, values from it on would overflow.
  constexpr double kLimit = kMax + 0x1p103;
  const double a = std::fabs(d);
  if (a >= kLimit) return std::nullopt;
  // Above kMax the cast is not relied on; the sign of d is kept.
  if (a > kMax) return static_cast<float>(std::copysign(kMax, d));
  return static_cast<float>(d);
}

}  // namespace Plexa
