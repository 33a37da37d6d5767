#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Plexa {

// Writes an item payload as compact JSON text: keys in the order they are
// written, numbers always with "." (whatever the thread's culture), floats
// as the shortest text that reads back to the same value, and infinities and
// NaNs as their strings (stage/FloatText.h). Used through
// WritePayload (stage/Payload.h).
class PayloadWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void Bool(bool v);
  void Int(int64_t v);
  void UInt(uint64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);

  const std::string& Text() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  void BeforeValue();
  void Quote(std::string_view v);
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace Plexa
