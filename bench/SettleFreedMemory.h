// glibc frees small blocks lazily and merges them at the next large allocation. A benchmark
// that frees a large document while its timing is paused would pay that merge in the next
// timed step, although a game that keeps its documents never pays it there. A large block
// taken and given back while the timing is still paused does the merge before it resumes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline void settleFreedMemory() {
#if defined(__GLIBC__)
    void* block = std::malloc(64 * 1024);  // below the size glibc maps on its own
    benchmark::DoNotOptimize(block);
    std::free(block);
#endif
}
