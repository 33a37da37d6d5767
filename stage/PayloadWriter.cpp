/*
 * Builds JSON in one string by appending as the calls arrive. `first_` holds a flag for each open
 * container and `afterKey_` marks a key that waits for its value; BeforeValue reads both to decide
 * whether a comma is due. The order of calls is not checked: each Begin needs its End, and inside
 * an object each value needs a Key before it.
 */
#include "stage/PayloadWriter.h"
#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>

#include "stage/FloatText.h"

namespace Plexa {

// For {"a":1,"b":2}, Key("a") finds the flag true, clears it and writes no comma; the 1 finds
// `afterKey_` and returns; Key("b") finds the flag false and writes the comma. Outside any
// container nothing is added.
void PayloadWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void PayloadWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  first_.push_back(true);
}

void PayloadWriter::EndObject() {
  out_ += '}';
  // The parent's flag was cleared when this object began, so the next sibling gets its comma.
  first_.pop_back();
}

void PayloadWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  first_.push_back(true);
}

void PayloadWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
}

void PayloadWriter::Key(std::string_view key) {
  BeforeValue();
  Quote(key);
  out_ += ':';
  afterKey_ = true;
}

void PayloadWriter::Bool(bool v) {
  BeforeValue();
  out_ += v ? "true" : "false";
}

void PayloadWriter::Int(int64_t v) {
  BeforeValue();
  // The longest int64_t takes 20 characters with its sign, so the conversion cannot run out of
  // room.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void PayloadWriter::UInt(uint64_t v) {
  BeforeValue();
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void PayloadWriter::Float(float v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    Quote(FloatText::NonFinite(v));  // JSON has no number for these
    return;
  }
  if (v == 0.0f && std::signbit(v)) {
    out_ += "-0.0";  // "-0" would read back as the integer 0
    return;
  }
  char buf[32];
  auto r = engine::FloatChars::ToChars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void PayloadWriter::Double(double v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    Quote(FloatText::NonFinite(static_cast<float>(v)));
    return;
  }
  if (v == 0.0 && std::signbit(v)) {
    out_ += "-0.0";
    return;
  }
  char buf[40];
  auto r = engine::FloatChars::ToChars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void PayloadWriter::String(std::string_view v) {
  BeforeValue();
  Quote(v);
}

void PayloadWriter::Quote(std::string_view v) {
  out_ += '"';
  // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for control characters; they
  // are copied unchanged.
  for (unsigned char c : v) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
    }
  }
  out_ += '"';
}

}  // namespace Plexa
