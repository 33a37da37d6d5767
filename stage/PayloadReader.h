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
  // Parses `text`; empty text reads as an object with no keys. Throws on
  // invalid JSON and on anything but an object at the top.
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
  void ReadDouble(double& out) const;
  void ReadString(std::string& out) const;

  [[noreturn]] void Fail(std::string_view what) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Plexa
