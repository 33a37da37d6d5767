/*
 * Lists each enabled camera once and finds the live one by scanning the priorities.
 */
#include "engine/camera/RigRegistry.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"

namespace engine {

void RigRegistry::Add(VirtualCamera* v) {
  if (std::find(cams_.begin(), cams_.end(), v) == cams_.end()) cams_.push_back(v);
}
void RigRegistry::Remove(VirtualCamera* v) { std::erase(cams_, v); }

VirtualCamera* RigRegistry::Active() const {
  VirtualCamera* best = nullptr;
  // Priorities 10, 20, 20 pick the third camera; an empty list gives null.
  for (VirtualCamera* v : cams_)
    if (!best || v->priority >= best->priority) best = v;
  return best;
}

}  // namespace engine
