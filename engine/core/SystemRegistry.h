#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// A per-Runtime service (the physics world, the renderer's lists, the audio
// device...). Made on first use by Runtime::GetSystem<T>() and destroyed after
// every scene has been torn down, so components may still reach it from
// OnDisable and OnDestroy.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
};

namespace detail {
// A new slot number, never given out before (the same in every Runtime).
size_t NextSystemSlot();
// A small number per system type, the same in every Runtime.
template <typename T>
size_t SystemSlot() {
  static const size_t slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

// The systems of one Runtime, by slot. Finding one is an index into a table;
// they go newest first, and one that is going is no longer found.
class SystemRegistry {
 public:
  SystemRegistry() = default;
  SystemRegistry(const SystemRegistry&) = delete;
  SystemRegistry& operator=(const SystemRegistry&) = delete;
  ~SystemRegistry() { DestroyAll(); }

  // The system in a slot, or null.
  RuntimeSystem* At(size_t slot) const { return slot < systems_.size() ? systems_[slot].get() : nullptr; }
  // Takes a system for a slot that is empty.
  void Adopt(size_t slot, std::unique_ptr<RuntimeSystem> system);
  // Destroys every system, newest first. Systems made meanwhile go too.
  void DestroyAll();

 private:
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;  // by slot
  std::vector<size_t> order_;                            // slots, oldest first
};

}  // namespace engine
