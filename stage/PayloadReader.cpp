/*
 * Parses an item's payload text into a JSON tree and walks it with a stack of steps, the last step
 * being the value that the checks and reads work on. Enter and EnterIndex push a step and Leave
 * pops it, so each step taken needs its own Leave before a sibling can be read. A read checks the
 * value's type and range before it assigns, so a failed read leaves the caller's variable as it
 * was. Fail puts the path of the stack in front of its message.
 */
#include "stage/PayloadReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "stage/FloatText.h"
#include "stage/PayloadError.h"
#include "engine/storage/JsonReader.h"

namespace Plexa {

// The steps point into `doc`, so `doc` must not change once the constructor has pushed the first
// step.
struct PayloadReader::Impl {
  nlohmann::json doc;
  struct Step {
    const nlohmann::json* node;
    std::string key;  // the key or "[i]" that led here
  };
  std::vector<Step> path;
  const nlohmann::json& Top() const { return *path.back().node; }
  // Skips step 0, the root, and puts a dot before a key but none before an index: the steps "a",
  // "[2]", "b" give 'a[2].b'.
  std::string Where() const {
    std::string s;
    for (size_t i = 1; i < path.size(); ++i) {
      if (!path[i].key.empty() && path[i].key[0] != '[' && !s.empty()) s += '.';
      s += path[i].key;
    }
    return s.empty() ? "the payload" : "'" + s + "'";
  }
};

PayloadReader::PayloadReader(std::string_view text) : impl_(std::make_unique<Impl>()) {
  if (text.empty()) {
    impl_->doc = nlohmann::json::object();
  } else {
    try {
      impl_->doc = engine::JsonReader::Parse(text, {MaxBytes, static_cast<int>(MaxDepth)});
    } catch (const engine::JsonLimitError& e) {
      throw PayloadError(std::string("the payload is refused: ") + e.what());
    } catch (const nlohmann::json::exception& e) {  // a syntax error or a number beyond a double
      throw PayloadError(std::string("the payload is not valid JSON: ") + e.what());
    }
  }
  // The root step has no key and is never popped, so Top() has a value for the reader's whole
  // life.
  impl_->path.push_back({&impl_->doc, {}});
  if (!impl_->doc.is_object()) throw PayloadError("the payload is not a JSON object");
}

PayloadReader::~PayloadReader() = default;

bool PayloadReader::Enter(std::string_view key) {
  const nlohmann::json& top = impl_->Top();
  if (!top.is_object()) return false;
  auto it = top.find(key);
  if (it == top.end()) return false;
  impl_->path.push_back({&*it, std::string(key)});
  return true;
}

void PayloadReader::EnterIndex(size_t index) {
  const nlohmann::json& top = impl_->Top();
  if (!top.is_array() || index >= top.size()) Fail("has no element " + std::to_string(index));
  std::string name(1, '[');
  name += std::to_string(index);
  name += ']';
  impl_->path.push_back({&top[index], std::move(name)});
}

void PayloadReader::Leave() {
  // A Leave too many stops at the root instead of emptying the path.
  if (impl_->path.size() > 1) impl_->path.pop_back();
}

bool PayloadReader::IsObject() const { return impl_->Top().is_object(); }

size_t PayloadReader::ArraySize() const {
  if (!impl_->Top().is_array()) Fail("is not an array");
  return impl_->Top().size();
}

void PayloadReader::ExpectObject() const {
  if (!IsObject()) Fail("is not an object");
}

void PayloadReader::ReadBool(bool& out) const {
  if (!impl_->Top().is_boolean()) Fail("is not true or false");
  out = impl_->Top().get<bool>();
}

void PayloadReader::ReadInt(int64_t& out, int64_t min, int64_t max) const {
  const nlohmann::json& v = impl_->Top();
  int64_t value = 0;
  // The parser stores 5 as unsigned and -5 as signed, and is_number_integer() is true for both,
  // hence the second test.
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    value = v.get<int64_t>();
  } else if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    // Compared as unsigned, before the cast, so that a number above the int64_t range cannot turn
    // negative; this needs a `max` of zero or more.
    if (u > static_cast<uint64_t>(max)) Fail("is out of range");
    value = static_cast<int64_t>(u);
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 passes and 3.5 does not. The bounds lie just inside the int64_t range, because casting a
    // double beyond it is undefined; NaN fails the first test and infinities the bounds.
    if (d != std::floor(d) || d < -9.2e18 || d > 9.2e18) Fail("is not an integer");
    value = static_cast<int64_t>(d);
  } else {
    Fail("is not a number");
  }
  if (value < min || value > max) Fail("is out of range");
  out = value;
}

void PayloadReader::ReadUInt(uint64_t& out, uint64_t max) const {
  const nlohmann::json& v = impl_->Top();
  uint64_t value = 0;
  if (v.is_number_unsigned()) {
    value = v.get<uint64_t>();
  } else if (v.is_number_integer()) {
    // Unsigned values were taken above, so a parsed integer that gets here is negative.
    Fail("is out of range");
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    // 1.8e19 lies just below 2^64 (about 1.845e19), which keeps the cast defined.
    if (d != std::floor(d) || d < 0 || d > 1.8e19) Fail("is not an unsigned integer");
    value = static_cast<uint64_t>(d);
  } else {
    Fail("is not a number");
  }
  if (value > max) Fail("is out of range");
  out = value;
}

void PayloadReader::ReadDouble(double& out) const {
  const nlohmann::json& v = impl_->Top();
  if (v.is_string()) {
    const auto named = FloatText::ParseNonFinite(v.get_ref<const std::string&>());
    if (!named) Fail("is not a number");
    out = static_cast<double>(*named);
    return;
  }
  if (!v.is_number()) Fail("is not a number");
  out = v.get<double>();
}

void PayloadReader::ReadFloat(float& out) const {
  const nlohmann::json& v = impl_->Top();
  if (v.is_string()) {
    const auto named = FloatText::ParseNonFinite(v.get_ref<const std::string&>());
    if (!named) Fail("is not a number");
    out = *named;
    return;
  }
  if (!v.is_number()) Fail("is not a number");
  const auto f = FloatText::FromDouble(v.get<double>());
  if (!f) Fail("is out of range");
  out = *f;
}

void PayloadReader::ReadString(std::string& out) const {
  if (!impl_->Top().is_string()) Fail("is not a string");
  out = impl_->Top().get_ref<const std::string&>();
}

void PayloadReader::Fail(std::string_view what) const {
  throw PayloadError(impl_->Where() + " " + std::string(what));
}

}  // namespace Plexa
