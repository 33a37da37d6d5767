#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace Plexa {

// Why a level could not be read or spawned. `offset` is the byte at which the
// failing field (or, for a spawn failure, the failing record) starts, and
// `record` the 0-based index of that record; both are -1 when unknown.
class LevelError : public std::runtime_error {
 public:
  enum class Kind {
    Argument,     // no byte array at all
    EndOfStream,  // the bytes end inside a record
    Format,       // a bad length prefix
    Spawn,        // the record could not be turned into an item
  };
  LevelError(Kind kind, std::string reason, long long offset = -1, long long record = -1)
      : std::runtime_error(Compose(reason, offset, record)),
        kind_(kind),
        offset_(offset),
        record_(record),
        reason_(std::move(reason)) {}

  Kind GetKind() const { return kind_; }
  long long Offset() const { return offset_; }
  long long Record() const { return record_; }
  const std::string& Reason() const { return reason_; }

 private:
  static std::string Compose(const std::string& reason, long long offset, long long record) {
    std::string s;
    if (record >= 0) s += "record " + std::to_string(record);
    if (offset >= 0) s += (s.empty() ? "" : ", ") + std::string("byte ") + std::to_string(offset);
    return s.empty() ? reason : s + ": " + reason;
  }
  Kind kind_;
  long long offset_;
  long long record_;
  std::string reason_;
};

}  // namespace Plexa
