#pragma once
// 32-bit counters that outside input can drive to their limits (a coin balance set from the
// command line, a saved level of 2147483647) stop at the limit instead of wrapping.
#include <cstdint>
#include <limits>

namespace platform {

/// `value` clamped to the range of int32_t.
constexpr int32_t SaturateToInt32(int64_t value) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < lo ? lo : (value > hi ? hi : value));
}

/// a + b, stopping at the limits of int32_t.
constexpr int32_t SaturatingAdd(int32_t a, int64_t b) { return SaturateToInt32(static_cast<int64_t>(a) + b); }

}  // namespace platform
