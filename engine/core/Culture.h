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

// Makes `c` the thread's culture for as long as it lives, then gives the
// thread back the culture it found, also when it goes by an exception.
// Scopes nest; one scope belongs to one thread.
class CultureScope {
 public:
  explicit CultureScope(const Culture& c) : previous_(Culture::Current()) { Culture::SetCurrent(c); }
  ~CultureScope() { Culture::SetCurrent(previous_); }
  CultureScope(const CultureScope&) = delete;
  CultureScope& operator=(const CultureScope&) = delete;

 private:
  Culture previous_;
};

}  // namespace engine
