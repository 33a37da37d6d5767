#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace Plexa {

// Reads the primitives of the level format from a byte range: 7-bit encoded
// length-prefixed UTF-8 strings and little-endian float32. Every failure
// throws LevelError with the offset of the field being read.
class LevelReader {
 public:
  LevelReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t Position() const { return pos_; }
  size_t Length() const { return size_; }
  bool AtEnd() const { return pos_ == size_; }

  // The 7-bit encoded length (at most 5 bytes, not negative as a 32-bit value).
  uint32_t Read7BitLength();
  // A length-prefixed string; invalid UTF-8 sequences become U+FFFD.
  void ReadString(std::string& out);
  float ReadFloat();
  engine::Vec3 ReadVec3();
  // Four floats in x, y, z, w order.
  engine::Quat ReadQuatXYZW();

  // `bytes` with every invalid UTF-8 sequence replaced by U+FFFD (one per
  // maximal invalid subpart, as the Unicode standard recommends).
  static void DecodeUtf8(const uint8_t* bytes, size_t n, std::string& out);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace Plexa
