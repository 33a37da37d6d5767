/*
 * Converts floats and doubles to their shortest text that reads back unchanged, and parses such
 * text, with results in the style of <charconv>. Writing tries growing digit counts through
 * snprintf and checks each by reading it back, then lays the digits out in fixed or scientific
 * form, whichever is shorter. Parsing first finds the extent of the number by hand and then gives
 * just that piece to strtof or strtod.
 */
#include "engine/core/FloatChars.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

// A float is read by strtof directly: going through strtod and narrowing would round twice and
// could give a neighbouring float.
template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Decimal digits (no point) and the exponent of their first digit.
struct Decimal {
  // Not terminated; `count` tells the length. The longest case is the 17 digits of a double.
  char digits[24];
  int count;
  int exponent;
};

// "d.ddde±x" with `p` digits after the point, correctly rounded.
template <class T>
Decimal Scientific(T v, int p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", p, static_cast<double>(v));
  Decimal d{};
  const char* c = buf;
  // Keeps digits only, so the decimal point is dropped whatever character it is.
  for (; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') d.digits[d.count++] = *c;
  d.exponent = std::atoi(c + 1);
  return d;
}

// Writes the digits as a whole number with a matching exponent: digits "125" with exponent 0
// (1.25) give "125e-2". Having no point, the text reads the same in any C locale.
std::string Text(const Decimal& d) {
  return std::string(d.digits, d.count) + "e" + std::to_string(d.exponent - (d.count - 1));
}

// The digits one unit up or down in the last place (same count, or none
// when that changes the count).
bool Step(const Decimal& d, int dir, Decimal& out) {
  // Carries or borrows from the last digit: "129" up gives "130", and "130" down gives "129".
  // "999" up and "100" down fail, since the exponent is kept and would no longer fit.
  out = d;
  int i = d.count - 1;
  if (dir > 0) {
    while (i >= 0 && out.digits[i] == '9') out.digits[i--] = '0';
    if (i < 0) return false;
    ++out.digits[i];
  } else {
    while (i >= 0 && out.digits[i] == '0') out.digits[i--] = '9';
    if (i < 0 || (i == 0 && out.digits[0] == '1' && d.count > 1)) return false;
    --out.digits[i];
  }
  return true;
}

// The shortest digits that read back to `v` (> 0, finite); of several of
// that length, the nearest.
template <class T>
Decimal ShortestDigits(T v) {
  constexpr int kMax = std::numeric_limits<T>::max_digits10;
  // `p` counts the digits after the point, so p + 1 digits are tried: up to 9 for a float and 17
  // for a double, which is enough for any value to read back.
  for (int p = 0; p < kMax; ++p) {
    const Decimal d = Scientific(v, p);
    if (ReadBack<T>(Text(d).c_str()) == v) return d;
    // Next to a power of two the rounding interval is lopsided: a neighbour
    // of the nearest may read back where the nearest does not.
    Decimal n;
    for (int dir : {-1, 1})
      if (Step(d, dir, n) && ReadBack<T>(Text(n).c_str()) == v) return n;
  }
  return Scientific(v, kMax - 1);
}

// Writes all of `s` or nothing, and adds no terminator.
std::to_chars_result Put(char* first, char* last, const std::string& s) {
  if (static_cast<size_t>(last - first) < s.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc()};
}

template <class T>
std::to_chars_result ShortestImpl(char* first, char* last, T v) {
  std::string out;
  out.reserve(48);
  // signbit also sees the sign of zero, so -0.0 gives "-0". From here on only the magnitude
  // matters.
  if (std::signbit(v)) out.push_back('-');
  if (std::isnan(v)) return Put(first, last, out.append("nan"));
  if (std::isinf(v)) return Put(first, last, out.append("inf"));
  if (v == 0) return Put(first, last, out.append("0"));
  Decimal d = ShortestDigits(std::fabs(v));
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  const int n = d.count, e = d.exponent;
  const char* digits = d.digits;
  const std::string ex = std::to_string(std::abs(e));
  // Digits, a point if there are several, "e" with its sign, and at least two exponent digits. The
  // minus sign is left out of both lengths, as it adds the same to each.
  const size_t sciLength = n + (n > 1 ? 1 : 0) + 2 + (ex.size() < 2 ? 2 : ex.size());
  size_t fixedLength;
  if (e < 0)
    fixedLength = n + 1 - e;
  else if (e + 1 >= n)
    fixedLength = e + 1;
  else
    fixedLength = n + 1;
  // A tie goes to the fixed form: 0.001 takes 5 characters either way and stays "0.001", while
  // 0.0001 would take 6 against 5 and becomes "1e-04".
  if (fixedLength <= sciLength) {
    if (e < 0) {
      // For 0.05 the digits are "5" and e is -2, so one zero goes between "0." and the 5.
      out.append("0.").append(static_cast<size_t>(-e - 1), '0').append(digits, n);
    } else if (e + 1 >= n) {
      // A whole number: its own digits, which are as short as any.
      char buf[64];
      // Padding the shortest digits with zeros could give another number: the float 134217728 has
      // the digits "13421773", which would end in 30 instead of 28.
      std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(v)));
      out.append(buf);
    } else {
      out.append(digits, e + 1).push_back('.');
      out.append(digits + e + 1, n - e - 1);
    }
    return Put(first, last, out);
  }
  out.push_back(digits[0]);
  if (n > 1) out.append(".").append(digits + 1, n - 1);
  out.append(e < 0 ? "e-" : "e+");
  if (ex.size() < 2) out.push_back('0');
  return Put(first, last, out.append(ex));
}

// Tests for a prefix only, so "info" matches "inf". `word` must be in lower case, as only the text
// is folded.
bool NoCaseIs(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

// Takes no leading space or "+". `value` is written only on success.
template <class T>
std::from_chars_result ParseImpl(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  // Infinity and NaN.
  if (NoCaseIs(p, last, "inf")) {
    const char* end = NoCaseIs(p, last, "infinity") ? p + 8 : p + 3;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {end, std::errc()};
  }
  if (NoCaseIs(p, last, "nan")) {
    const char* end = p + 3;
    // A suffix as in "nan(abc)" is consumed only when its bracket closes; otherwise the end stays
    // after "nan".
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {end, std::errc()};
  }
  // Digits, a point, digits, and an exponent only when it has digits.
  const char* q = p;
  // `nonZero` looks at the digits before the exponent, to tell a true zero such as "0e5" from a
  // number too small to hold.
  bool anyDigit = false, nonZero = false;
  while (q != last && *q >= '0' && *q <= '9') nonZero |= *q++ != '0', anyDigit = true;
  if (q != last && *q == '.') {
    ++q;
    while (q != last && *q >= '0' && *q <= '9') nonZero |= *q++ != '0', anyDigit = true;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  // In "2em" the "e" has no digits after it, so the number ends after the 2.
  if (q != last && (*q == 'e' || *q == 'E')) {
    const char* x = q + 1;
    if (x != last && (*x == '+' || *x == '-')) ++x;
    if (x != last && *x >= '0' && *x <= '9') {
      while (x != last && *x >= '0' && *x <= '9') ++x;
      q = x;
    }
  }
  // The copy gives strtof or strtod a terminated string and stops them from reading further than
  // the scan did: "0x1" is read as 0, not as hexadecimal.
  const std::string text(first, q);
  const T v = ReadBack<T>(text.c_str());
  if (std::isinf(v) || (v == 0 && nonZero)) return {q, std::errc::result_out_of_range};
  value = v;
  return {q, std::errc()};
}

}  // namespace

// The overload decides the digits: 0.1f gives "0.1" here, but widened to double first it would
// give "0.10000000149011612".
std::to_chars_result FloatChars::Shortest(char* first, char* last, float value) {
  return ShortestImpl(first, last, value);
}
std::to_chars_result FloatChars::Shortest(char* first, char* last, double value) {
  return ShortestImpl(first, last, value);
}
// The range is that of the type too: "1e39" is out of range here but fits a double.
std::from_chars_result FloatChars::Parse(const char* first, const char* last, float& value) {
  return ParseImpl(first, last, value);
}
std::from_chars_result FloatChars::Parse(const char* first, const char* last, double& value) {
  return ParseImpl(first, last, value);
}

}  // namespace engine
