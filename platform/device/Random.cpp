#include "platform/device/Random.h"

#include <algorithm>

namespace platform {
namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream for every seed, so a seed alone names a sequence.
constexpr uint64_t kIncrement = (54ULL << 1) | 1;
}  // namespace

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

float Random::Range(float min, float max) {
  // 2^24 evenly spaced steps from 0 to 1 inclusive: the top and bottom draws land exactly on the ends.
  const uint32_t step = NextU32() >> 8;
  constexpr uint32_t kTop = (1u << 24) - 1;
  if (step == 0) return min;
  if (step == kTop) return max;
  const double unit = static_cast<double>(step) / kTop;
  const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
  // Rounding to float must not step past an end.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Reject the few low draws that would make some results more likely than others.
  const uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const uint32_t r = NextU32();
    if (r >= threshold) return static_cast<int>(static_cast<int64_t>(min) + r % bound);
  }
}

}  // namespace platform
