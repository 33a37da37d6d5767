/*
 * Changes the case of UTF-8 text by decoding each character, mapping its code point and encoding
 * the result. Upper and Lower settle the culture once and hand their mapping to Convert, which
 * walks the text. The result can differ in length from the input, since a mapped character may
 * need more or fewer bytes.
 */
#include "framework/Utf8Case.h"

#include <cstdint>

namespace Mirel {
namespace {

// The two letters must end the name or meet a separator: "tr-TR" matches, "tri" does not.
bool IsTurkic(std::string_view culture) {
  return culture.size() >= 2 && (culture.substr(0, 2) == "tr" || culture.substr(0, 2) == "az") &&
         (culture.size() == 2 || culture[2] == '_' || culture[2] == '-' || culture[2] == '.');
}

char32_t ToUpper(char32_t c, bool turkic) {
  if (c >= 'a' && c <= 'z') return turkic && c == 'i' ? 0x130 : c - 32;
  if (c < 0x80) return c;
  // 0xF7 is the division sign, which sits among the letters.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  // Capitals are even here and small letters odd, so clearing the low bit gives the capital: 0x101
  // becomes 0x100.
  if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return c & ~1u;
  // In these ranges the parity is the other way round: 0x13A becomes 0x139.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c : c - 1;
  // Final sigma shares its capital with 0x3C3; subtracting 32 would give the unassigned 0x3A2.
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t ToLower(char32_t c, bool turkic) {
  if (c >= 'A' && c <= 'Z') return turkic && c == 'I' ? 0x131 : c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177)) return c | 1u;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1u) ? c + 1 : c;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

// Decodes one well-formed UTF-8 character at `i`; 0 bytes when malformed.
size_t Decode(std::string_view s, size_t i, char32_t& out) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  const uint8_t lead = b(0);
  // The lead byte's top bits give the length; a stray continuation byte gives 0.
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  char32_t c = n == 1 ? lead : n == 2 ? lead & 0x1F : n == 3 ? lead & 0x0F : lead & 0x07;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
    c = (c << 6) | (b(k) & 0x3F);
  }
  // The smallest code point each length may carry, indexed by `n`; it refuses overlong forms such
  // as C0 80, which would decode to 0.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMin[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return n;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0x130 is written as C4 B0.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <typename Map>
std::string Convert(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const size_t n = Decode(text, i, c);
    if (n == 0) {
      // Only one byte is passed over, so a valid character right after a broken one is still
      // recognised.
      out += text[i++];
      continue;
    }
    Encode(map(c), out);
    i += n;
  }
  return out;
}

}  // namespace

std::string Utf8Case::Upper(std::string_view text, std::string_view culture) {
  const bool turkic = IsTurkic(culture);
  return Convert(text, [turkic](char32_t c) { return ToUpper(c, turkic); });
}

std::string Utf8Case::Lower(std::string_view text, std::string_view culture) {
  const bool turkic = IsTurkic(culture);
  return Convert(text, [turkic](char32_t c) { return ToLower(c, turkic); });
}

}  // namespace Mirel
