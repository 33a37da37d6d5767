/*
 * Hands out slot numbers and owns the systems stored under them.
 */
#include "engine/core/SystemRegistry.h"

namespace engine {

size_t detail::NextSystemSlot() {
  static size_t next = 0;
  return next++;
}

void SystemRegistry::Adopt(size_t slot, std::unique_ptr<RuntimeSystem> system) {
  if (slot >= systems_.size()) systems_.resize(slot + 1);
  systems_[slot] = std::move(system);
  order_.push_back(slot);
}

void SystemRegistry::DestroyAll() {
  while (!order_.empty()) {
    const size_t slot = order_.back();
    order_.pop_back();
    // Empties the slot before the destructor runs; a system adopted by that destructor joins
    // order_ and goes next.
    std::unique_ptr<RuntimeSystem> going = std::move(systems_[slot]);
    going.reset();
  }
}

}  // namespace engine
