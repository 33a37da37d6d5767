/*
 * Formats and parses numbers with a culture's decimal separator, and keeps the current culture of
 * each thread. Both directions go through FloatChars in the "." form: Format swaps the separator
 * in afterwards, Parse swaps it out beforehand. The public methods only pass on their own
 * `decimalSeparator`, so they do not look at the thread's current culture.
 */
#include "engine/core/Culture.h"
#include "engine/core/FloatChars.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
// Made separately in each thread, so a new thread starts from the environment, not from the
// culture of the thread that started it.
thread_local Culture t_current = Culture::FromEnvironment();

template <typename T>
std::string Format(T v, char sep) {
  char buf[64];
  auto [end, ec] = engine::FloatChars::ToChars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  if (sep != '.')
    for (char& c : s)
      if (c == '.') c = sep;
  return s;
}

template <typename T>
bool Parse(std::string_view text, char sep, T& out) {
  std::string s(text);
  if (sep != '.') {
    // With a comma culture "1.5" is refused, while "1,5" becomes "1.5" for FromChars.
    if (s.find('.') != std::string::npos) return false;
    for (char& c : s)
      if (c == sep) c = '.';
  }
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  T v{};
  auto [ptr, ec] = engine::FloatChars::FromChars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "1.5x" fails; `out` then keeps its old value.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}
}  // namespace

const Culture& Culture::Current() { return t_current; }
void Culture::SetCurrent(const Culture& c) { t_current = c; }

Culture Culture::FromEnvironment() {
  Culture c;
  const char* lang = std::getenv("LC_ALL");
  // A variable that is set but empty counts as unset.
  if (!lang || !*lang) lang = std::getenv("LC_NUMERIC");
  if (!lang || !*lang) lang = std::getenv("LANG");
  if (!lang || !*lang) return c;
  c.name = lang;
  // Languages that write decimals with a comma.
  static const char* kComma[] = {"de", "fr", "es", "it", "pt", "ru", "nl", "pl", "tr", "sv", "da", "fi",
                                 "nb", "cs", "hu", "ro", "uk", "id", "vi", "el", "bg", "hr", "sk", "sl"};
  // Only the first two letters count: "de_DE.UTF-8" gives a comma.
  for (const char* p : kComma)
    if (std::strncmp(lang, p, 2) == 0) c.decimalSeparator = ',';
  return c;
}

std::string Culture::FormatFloat(float v) const { return Format(v, decimalSeparator); }
std::string Culture::FormatDouble(double v) const { return Format(v, decimalSeparator); }
bool Culture::ParseFloat(std::string_view text, float& out) const { return Parse(text, decimalSeparator, out); }
bool Culture::ParseDouble(std::string_view text, double& out) const { return Parse(text, decimalSeparator, out); }

}  // namespace engine
