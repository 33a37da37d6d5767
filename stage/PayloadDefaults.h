#pragma once
#include <optional>
#include <string_view>

#include "stage/Payload.h"

namespace Plexa {

// How an item reads its payload record: every read starts from the record as
// it stood at the first read, which is the record as the item's template set
// it (a newly spawned item reads its payload once, right after its template
// has been built). Keys present overwrite their fields, so a partial payload
// keeps the template's settings for the rest, and an empty payload keeps them
// all. A bad payload throws PayloadError and leaves the record as it was.
template <PayloadRecord D>
class PayloadDefaults {
 public:
  void Read(std::string_view text, D& record) {
    if (!template_) template_ = record;
    ReadPayload(text, record, *template_);
  }

 private:
  std::optional<D> template_;
};

}  // namespace Plexa
