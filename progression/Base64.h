#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vey {

// Standard Base64 (the RFC 4648 alphabet, "=" padding, no line breaks).
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Strict: the length must be a multiple of 4, only alphabet characters,
  // "=" only as the final one or two. Throws std::invalid_argument otherwise.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace Vey
