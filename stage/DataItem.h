#pragma once
#include <string>

#include "stage/Item.h"
#include "stage/Payload.h"
#include "stage/PayloadDefaults.h"
#include "stage/PayloadSchema.h"

namespace Plexa {

// Base of an item whose settings are one payload record (stage/Payload.h),
// reachable as `Data` (the item's nested record name) and held in `data`.
// Reading a payload starts from the record as the item's template set it
// (PayloadDefaults) and, only when that succeeds, replaces `data` and calls
// OnDataUpdatedInEditor so the item rebuilds its looks; a bad payload throws
// PayloadError and leaves `data` as it was. Writing gives `data` as payload
// text, keys in declaration order.
template <PayloadRecord D>
class DataItem : public Item {
 public:
  using Data = D;
  Data data;

  void Deserialize(const std::string& text) override {
    defaults_.Read(text, data);
    OnDataUpdatedInEditor();
  }
  std::string Serialize() override { return WritePayload(data); }
  void DescribePayload(std::vector<PayloadField>& out) override { out = Plexa::DescribePayload(data); }

 private:
  PayloadDefaults<D> defaults_;
};

}  // namespace Plexa
