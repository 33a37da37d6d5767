/*
 * Allocates and deletes the shared blocks that Ref counts.
 */
#include "engine/core/Ref.h"

namespace engine {

LifeBlock* LifeBlock::Make() { return new LifeBlock(); }

void LifeBlock::Free(LifeBlock* block) { delete block; }

}  // namespace engine
