/*
 * Gives items their default validation and an empty payload description; clearing the list drops
 * fields left from an earlier item.
 */
#include "stage/Item.h"

#include "stage/PayloadSchema.h"

#include "stage/Stage.h"

namespace Plexa {

void Item::OnValidate() {
  OnDataUpdatedInEditor();
  const std::string& name = GameObject().Name();
  if (const size_t space = name.find(' '); space != std::string::npos)
    GameObject().SetName(name.substr(0, space));
}

void Item::DescribePayload(std::vector<PayloadField>& out) { out.clear(); }

}  // namespace Plexa
