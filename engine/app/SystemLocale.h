#pragma once
#include <string>
#include <vector>

namespace engine {

// The languages the device's user prefers, most preferred first, as lower-
// case language codes ("fr", "en"), each once. Read from LC_ALL, LC_MESSAGES
// and LANG (in that order of precedence, "C" and "POSIX" ignored), then from
// the platform's list of preferred locales. Empty when nothing is known.
class SystemLocale {
 public:
  static std::vector<std::string> PreferredLanguages();
  // "fr_FR.UTF-8", "pt-BR" or "de" to "fr", "pt", "de"; "" for "C", "POSIX"
  // or text that holds no language code.
  static std::string LanguageCode(const std::string& locale);
};

}  // namespace engine
