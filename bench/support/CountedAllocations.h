#pragma once
// Heap allocations made by the whole program so far. Linking skyhand_bench_allocations replaces
// the global operator new and delete with versions that count each allocation; a benchmark reads
// the count before and after its timed loop.

#include <cstddef>

namespace bench_support {

std::size_t Allocations();

}  // namespace bench_support
