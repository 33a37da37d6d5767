/*
 * Counts one draw call for each batch that has indices; empty batches add nothing.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/DrawEmitter.h"

namespace engine {

int NullBackend::Draw(const DrawEmitter& list, const Mat4&, const Vec3&, const Lighting&) {
  int calls = 0;
  for (const DrawBatch& b : list.Batches()) calls += b.indexCount > 0;
  return calls;
}

}  // namespace engine
