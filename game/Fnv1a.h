#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Ombrel {

// A 64-bit FNV-1a hash built up piece by piece; the same pieces in the same
// order give the same value on every machine (little-endian). Allocates nothing.
class Fnv1a {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
  void Value(const T& value) {
    Bytes(&value, sizeof value);
  }
  // The bit pattern of `f`, with -0 read as 0.
  void Float(float f) {
    if (f == 0) f = 0;
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Value(bits);
  }
  // The length, then the bytes, so "ab"+"c" and "a"+"bc" differ.
  void Text(std::string_view s) {
    Value(static_cast<uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  uint64_t Hash() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace Ombrel
