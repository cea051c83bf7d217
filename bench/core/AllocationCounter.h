#pragma once
// Counts heap allocations made through operator new, so a benchmark can report allocations per frame.
#include <atomic>
#include <cstddef>

namespace bench {
/// Allocations since the process started; include this header in exactly one file per executable.
inline std::atomic<long long> gAllocations{0};
}  // namespace bench
