#include "stage/LevelReader.h"
#include "engine/core/BitCast.h"

#include <bit>
#include <cstring>

#include "stage/LevelError.h"

namespace Plexa {
namespace {

void AppendReplacement(std::string& out) { out.append("\xEF\xBF\xBD"); }

}  // namespace

uint32_t LevelReader::Read7BitLength() {
  const size_t start = pos_;
  uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    if (pos_ >= size_)
      throw LevelError(LevelError::Kind::EndOfStream, "the data ends inside a length prefix",
                       static_cast<long long>(start));
    const uint8_t b = data_[pos_++];
    if (i == 4) {
      // The fifth byte carries the top 4 bits of a 32-bit value and ends it.
      if (b & 0xF0)
        throw LevelError(LevelError::Kind::Format, "the length prefix runs over 5 bytes",
                         static_cast<long long>(start));
      value |= static_cast<uint32_t>(b) << 28;
      break;
    }
    value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (value > 0x7FFFFFFFu)
    throw LevelError(LevelError::Kind::Format, "the length prefix gives a negative length",
                     static_cast<long long>(start));
  return value;
}

void LevelReader::ReadString(std::string& out) {
  const size_t start = pos_;
  const uint32_t n = Read7BitLength();
  if (n > size_ - pos_)
    throw LevelError(LevelError::Kind::EndOfStream,
                     "a string of " + std::to_string(n) + " bytes is announced but only " +
                         std::to_string(size_ - pos_) + " bytes are left",
                     static_cast<long long>(start));
  out.clear();
  DecodeUtf8(data_ + pos_, n, out);
  pos_ += n;
}

float LevelReader::ReadFloat() {
  if (size_ - pos_ < 4)
    throw LevelError(LevelError::Kind::EndOfStream,
                     "a float needs 4 bytes but only " + std::to_string(size_ - pos_) + " are left",
                     static_cast<long long>(pos_));
  uint32_t bits = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                  static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
  pos_ += 4;
  return engine::BitCast<float>(bits);
}

engine::Vec3 LevelReader::ReadVec3() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float z = ReadFloat();
  return {x, y, z};
}

engine::Quat LevelReader::ReadQuatXYZW() {
  const float x = ReadFloat();
  const float y = ReadFloat();
  const float z = ReadFloat();
  const float w = ReadFloat();
  return engine::math::QuatXYZW(x, y, z, w);
}

void LevelReader::DecodeUtf8(const uint8_t* s, size_t n, std::string& out) {
  out.reserve(out.size() + n);
  size_t i = 0;
  while (i < n) {
    const uint8_t b = s[i];
    if (b < 0x80) {
      // Runs of ASCII are copied at once.
      size_t j = i + 1;
      while (j < n && s[j] < 0x80) ++j;
      out.append(reinterpret_cast<const char*>(s + i), j - i);
      i = j;
      continue;
    }
    int need;  // continuation bytes after the lead byte
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;  // no overlong forms
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;  // no overlong forms
      if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      // A stray continuation byte or a byte that never starts a sequence.
      AppendReplacement(out);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      const uint8_t lower = k == 0 ? lo : 0x80;
      const uint8_t upper = k == 0 ? hi : 0xBF;
      if (j >= n || s[j] < lower || s[j] > upper) {
        ok = false;
        break;
      }
    }
    if (ok) {
      out.append(reinterpret_cast<const char*>(s + i), j - i);
    } else {
      // The maximal invalid subpart (lead byte plus the valid continuation
      // bytes seen) becomes one replacement; reading resumes at the bad byte.
      AppendReplacement(out);
    }
    i = j;
  }
}

}  // namespace Plexa
