/*
 * Copies text byte by byte and escapes those outside a permitted set, which is wider for Uri than
 * for Data.
 */
#include "framework/UriEscape.h"

#include <cstring>

namespace Mirel {
namespace {

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void Percent(std::string& out, unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  out += '%';
  // The high four bits come first: 0xE9 becomes %E9.
  out += hex[c >> 4];
  out += hex[c & 15];
}

}  // namespace

std::string UriEscape::Data(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text)
    if (Unreserved(c)) out += static_cast<char>(c);
    else Percent(out, c);
  return out;
}

std::string UriEscape::Uri(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // strchr also matches the string's closing zero, so without the zero test a null byte would pass
  // unescaped.
  for (unsigned char c : text)
    if (Unreserved(c) || (c != 0 && std::strchr(":/?#[]@!$&'()*+,;=%", c))) out += static_cast<char>(c);
    else Percent(out, c);
  return out;
}

}  // namespace Mirel
