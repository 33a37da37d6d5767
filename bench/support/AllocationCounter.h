#pragma once
// Counts every heap allocation the benchmark program makes through C++'s
// operator new (and, where a benchmark hooks them in, a library's own
// allocators), so a benchmark can show that a steady frame makes none.
namespace bench {

long Allocations();
void CountAllocation();
// malloc-backed allocation that counts, for library allocator hooks.
void* CountedMalloc(unsigned long size);

}  // namespace bench
