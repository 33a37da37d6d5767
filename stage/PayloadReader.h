#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Plexa {

// A cursor over a parsed item payload (a JSON object). Used through
// ReadPayload (stage/Payload.h); the JSON library stays inside the .cpp.
// Every failure throws PayloadError naming the key path.
class PayloadReader {
 public:
  // Arrays and objects may nest this deep in a payload, the payload object
  // itself counting as the first level.
  static constexpr size_t MaxDepth = 32;
  // A payload's text is at most this long.
  static constexpr size_t MaxBytes = 1 << 20;

  // Parses `text`; empty text reads as an object with no keys. Throws on
  // invalid JSON, on nesting deeper than MaxDepth or text longer than
  // MaxBytes, and on anything but an object at the top.
  explicit PayloadReader(std::string_view text);
  ~PayloadReader();
  PayloadReader(const PayloadReader&) = delete;
  PayloadReader& operator=(const PayloadReader&) = delete;

  // Steps into the value under `key` of the current object; false (and no
  // step) when the current value is not an object or has no such key.
  bool Enter(std::string_view key);
  // Steps into element `index` of the current array.
  void EnterIndex(size_t index);
  void Leave();

  bool IsObject() const;
  // The element count of the current value; throws when it is not an array.
  size_t ArraySize() const;
  // Throws when the current value is not an object.
  void ExpectObject() const;

  void ReadBool(bool& out) const;
  // Integers; a float with no fraction is accepted. Throws when out of range.
  void ReadInt(int64_t& out, int64_t min, int64_t max) const;
  void ReadUInt(uint64_t& out, uint64_t max) const;
  // A number, or a non-finite float in its string form (stage/FloatText.h).
  void ReadDouble(double& out) const;
  // The same as a float; throws when the number is beyond float range.
  void ReadFloat(float& out) const;
  void ReadString(std::string& out) const;

  [[noreturn]] void Fail(std::string_view what) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Plexa
