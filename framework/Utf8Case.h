#pragma once
#include <string>
#include <string_view>

namespace Mirel {

// Upper- and lower-casing of UTF-8 text, one character for one character:
// ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters change case;
// everything else (and bytes that are not valid UTF-8) passes unchanged.
// `culture` is a culture name: Turkish and Azerbaijani ("tr", "az") pair the
// dotted and dotless i their own way (i with İ, ı with I).
class Utf8Case {
 public:
  static std::string Upper(std::string_view text, std::string_view culture = {});
  static std::string Lower(std::string_view text, std::string_view culture = {});
};

}  // namespace Mirel
