#pragma once
#include <stdexcept>

namespace Plexa {

// An item payload that is not valid JSON for the item's record.
class PayloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Plexa
