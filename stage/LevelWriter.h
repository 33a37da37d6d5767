#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Plexa {

// Writes the primitives of the level format: 7-bit encoded length-prefixed
// UTF-8 strings and little-endian float32, appended to a byte buffer.
class LevelWriter {
 public:
  explicit LevelWriter(std::vector<uint8_t>& out) : out_(out) {}

  void Write7BitLength(uint32_t value);
  // Invalid UTF-8 in `text` is written as U+FFFD, so what is written always
  // reads back as the same text.
  void WriteString(std::string_view text);
  void WriteFloat(float v);
  void WriteVec3(const engine::Vec3& v);
  void WriteQuatXYZW(const engine::Quat& q);

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace Plexa
