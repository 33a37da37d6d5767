#pragma once
#include <charconv>
#include <system_error>
#include <type_traits>

// libc++ (the web toolchain's standard library) lacks the floating-point
// forms.
#if defined(_LIBCPP_VERSION) && !defined(OMBREL_OWN_FLOAT_CHARS)
#define OMBREL_OWN_FLOAT_CHARS 1
#endif

namespace engine {

// std::to_chars and std::from_chars in their plain forms, on every standard
// library, also one that has them for integers only. For float and double:
// ToChars writes the shortest text that reads back to the same value, fixed
// or scientific as std::to_chars chooses ("123456792", "1e+20", "1e-04",
// "-0", "inf", "nan"); FromChars reads the standard's general grammar (no
// leading blanks or "+", no hex, "inf", "infinity" and "nan(...)" in any
// case), reports result_out_of_range for a value too large, or too small to
// be anything but zero, and leaves `value` unchanged then, while the
// smallest subnormals read as themselves. Integers go straight to the
// standard functions.
class FloatChars {
 public:
  template <class T>
  static std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) {
#ifdef OMBREL_OWN_FLOAT_CHARS
      return Shortest(first, last, value);
#else
      return std::to_chars(first, last, value);
#endif
    } else {
      return std::to_chars(first, last, value);
    }
  }

  template <class T>
  static std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
#ifdef OMBREL_OWN_FLOAT_CHARS
      return Parse(first, last, value);
#else
      return std::from_chars(first, last, value);
#endif
    } else {
      return std::from_chars(first, last, value);
    }
  }

  // The library's own implementation, used where the standard library has
  // none; open so that tests hold it to the standard library's text.
  static std::to_chars_result Shortest(char* first, char* last, float value);
  static std::to_chars_result Shortest(char* first, char* last, double value);
  static std::from_chars_result Parse(const char* first, const char* last, float& value);
  static std::from_chars_result Parse(const char* first, const char* last, double& value);
};

}  // namespace engine
