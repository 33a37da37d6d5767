#include "support/AllocationCounter.h"

#include <bullet/LinearMath/btAlignedAllocator.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/RecastAlloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

namespace bench {
long Allocations() { return g_allocations.load(); }
void CountAllocation() { ++g_allocations; }
void* CountedMalloc(unsigned long size) {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace bench

namespace {

void* PhysicsAlloc(size_t n) { return bench::CountedMalloc(n); }
void* DetourAlloc(size_t n, dtAllocHint) { return bench::CountedMalloc(n); }
void* RecastAlloc(size_t n, rcAllocHint) { return bench::CountedMalloc(n); }
void LibraryFree(void* p) { std::free(p); }

// The libraries' defaults are malloc and free too, so blocks made before
// the hooks are freed alike.
const bool g_librariesCounted = [] {
  btAlignedAllocSetCustom(&PhysicsAlloc, &LibraryFree);
  dtAllocSetCustom(&DetourAlloc, &LibraryFree);
  rcAllocSetCustom(&RecastAlloc, &LibraryFree);
  return true;
}();

}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  // malloc(0) may return null, which would throw here as a failure; one byte is asked for instead.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replacements pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
