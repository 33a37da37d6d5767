/*
 * Emits no vertices or triangles, whatever rectangle it is given.
 */
#include "framework/Touchable.h"

namespace Mirel {

void Touchable::Populate(engine::DrawEmitter&, const engine::UiRect::Rect&, const engine::Mat4&) {}

}  // namespace Mirel
