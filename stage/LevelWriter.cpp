/*
 * Appends level format primitives to the caller's buffer, in the layout LevelReader reads back.
 */
#include "stage/LevelWriter.h"
#include "engine/core/BitCast.h"

#include <bit>
#include <string>

#include "stage/LevelReader.h"

namespace Plexa {

// Low 7 bits go first, with the high bit marking that more follow: 300 becomes 0xAC 0x02, and 0 is
// still one byte.
void LevelWriter::Write7BitLength(uint32_t value) {
  while (value >= 0x80) {
    out_.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out_.push_back(static_cast<uint8_t>(value));
}

void LevelWriter::WriteString(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // Here "valid" means pure ASCII, which can be copied without decoding.
  bool valid = true;
  for (unsigned char c : text)
    if (c >= 0x80) {
      valid = false;
      break;
    }
  if (valid) {
    Write7BitLength(static_cast<uint32_t>(text.size()));
    out_.insert(out_.end(), bytes, bytes + text.size());
    return;
  }
  std::string clean;
  LevelReader::DecodeUtf8(bytes, text.size(), clean);
  // The length must come from the cleaned text: a stray 0xFF grows from one byte to three.
  Write7BitLength(static_cast<uint32_t>(clean.size()));
  out_.insert(out_.end(), clean.begin(), clean.end());
}

void LevelWriter::WriteFloat(float v) {
  // 1.0f is 0x3F800000, written as 00 00 80 3F.
  const uint32_t bits = engine::BitCast<uint32_t>(v);
  out_.push_back(static_cast<uint8_t>(bits));
  out_.push_back(static_cast<uint8_t>(bits >> 8));
  out_.push_back(static_cast<uint8_t>(bits >> 16));
  out_.push_back(static_cast<uint8_t>(bits >> 24));
}

void LevelWriter::WriteVec3(const engine::Vec3& v) {
  WriteFloat(v.x);
  WriteFloat(v.y);
  WriteFloat(v.z);
}

void LevelWriter::WriteQuatXYZW(const engine::Quat& q) {
  WriteFloat(q.x);
  WriteFloat(q.y);
  WriteFloat(q.z);
  WriteFloat(q.w);
}

}  // namespace Plexa
