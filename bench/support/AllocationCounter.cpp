/*
 * Replaces global operator new and delete with malloc and free, counting in one atomic total.
 * Frees never lower it, so callers compare two readings.
 */
#include "support/AllocationCounter.h"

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
