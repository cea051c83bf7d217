#pragma once
// Seedable random numbers with the same sequence for a seed on every platform and compiler:
// a PCG32 generator and our own mapping to ranges (standard distributions differ between libraries).
#include <cstdint>

namespace platform {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }

  /// Restarts the sequence of `seed`.
  void Seed(uint64_t seed);

  /// The next 32 raw bits.
  uint32_t NextU32();

  /// A real in the closed range [min, max]; both ends can come up. With min > max, in [max, min].
  float Range(float min, float max);

  /// An integer in [min, maxExclusive), without bias; min when maxExclusive <= min.
  int Range(int min, int maxExclusive);

 private:
  uint64_t state_ = 0;
};

}  // namespace platform
