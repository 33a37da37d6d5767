/*
 * Applies the index once, on waking; later edits move nothing.
 */
#include "framework/UIOrder.h"

#include "engine/core/Transform.h"

namespace Mirel {

void UIOrder::Awake() { GetTransform().SetSiblingIndex(index); }

}  // namespace Mirel
