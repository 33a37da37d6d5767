#pragma once
#include <string>
#include <string_view>

namespace Mirel {

// Percent-encoding of texts for web addresses.
class UriEscape {
 public:
  // Every byte but letters, digits and "-._~" as %XX: for a value inside a
  // query or a form.
  static std::string Data(std::string_view text);
  // Bytes that may not appear in an address (blanks, quotes, angle brackets,
  // braces, non-ASCII...) as %XX; the address's own punctuation (":/?#&=",
  // and "%") stays as it is.
  static std::string Uri(std::string_view text);
};

}  // namespace Mirel
