#pragma once
#include <string>
#include <string_view>

namespace engine {

// The number format of the current thread: what decimal separator formatting
// and parsing of numbers use. A device whose language writes "1,5" runs with a
// comma culture; code that must write "." switches to a copy with ".".
struct Culture {
  std::string name = "invariant";
  char decimalSeparator = '.';

  static const Culture& Current();
  static void SetCurrent(const Culture& c);
  // The culture of the device (from LC_NUMERIC / LANG), found once.
  static Culture FromEnvironment();

  // Formatting and parsing in this culture. Format gives the shortest text
  // that reads back to the same float; Parse accepts the separator of this
  // culture only and returns false on anything else.
  std::string FormatFloat(float v) const;
  std::string FormatDouble(double v) const;
  bool ParseFloat(std::string_view text, float& out) const;
  bool ParseDouble(std::string_view text, double& out) const;
};

}  // namespace engine
