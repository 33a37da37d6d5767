#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Mirel {

// gzip decompression. Concatenated members are decoded one after another.
class Gzip {
 public:
  static constexpr size_t MaxOutputBytes = 64u << 20;
  // True with the decompressed bytes in `out` when `in` is whole, valid gzip
  // data; otherwise false with the decompressor's message in `error` (a
  // result beyond MaxOutputBytes is refused as well).
  static bool Decompress(const std::vector<uint8_t>& in, std::string& out, std::string& error);
};

}  // namespace Mirel
