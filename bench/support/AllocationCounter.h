#pragma once
// Counts every heap allocation the benchmark program makes: through C++'s
// operator new and through the physics and navigation libraries' own
// allocators (hooked before main), so a benchmark can show that a steady
// frame makes none.
namespace bench {

long Allocations();
void CountAllocation();
// malloc-backed allocation that counts, for library allocator hooks.
void* CountedMalloc(unsigned long size);

}  // namespace bench
