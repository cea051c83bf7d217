/*
 * Checks that Random repeats its sequence for a given seed and that its two Range functions
 * respect their limits. The real range includes both ends and accepts them in either order, while
 * the integer range leaves out its upper end. Seeds are fixed throughout, so a failure can be
 * repeated exactly.
 */
#include "platform/device/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace platform {
namespace {

TEST(RandomTest, SeedFortyTwoGivesTheReferenceSequence) {
  // The published output of PCG32 for seed 42 on stream 54: the same on every platform.
  Random random(42);
  const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(random.NextU32(), e);
}

TEST(RandomTest, SameSeedSameSequenceAndReseedingRestarts) {
  for (uint64_t seed : {0ull, 1ull, 42ull, 0xdeadbeefull, ~0ull}) {
    SCOPED_TRACE(seed);
    // For the largest seed, seed + 1 wraps round to 0, which is well defined for unsigned numbers.
    Random a(seed), b(seed), other(seed + 1);
    std::vector<float> first;
    int differences = 0;
    for (int i = 0; i < 50; ++i) {
      const float fa = a.Range(0.0f, 1.0f);
      first.push_back(fa);
      EXPECT_EQ(fa, b.Range(0.0f, 1.0f));
      EXPECT_EQ(a.Range(-5, 5), b.Range(-5, 5));
      differences += fa != other.Range(0.0f, 1.0f);
      // The result is not needed, but other must make the same calls as a and b. Skipping the draw
      // would shift its sequence and make the comparison meaningless.
      other.Range(-5, 5);
    }
    EXPECT_GT(differences, 40) << "a neighbouring seed must give another sequence";
    a.Seed(seed);
    for (float f : first) {
      EXPECT_EQ(a.Range(0.0f, 1.0f), f);
      // Replaying needs the same mix of calls as the first pass, so the integer draw is repeated
      // to reach the next real value.
      a.Range(-5, 5);
    }
  }
}

TEST(RandomTest, RealRangeReachesBothEnds) {
  // Seeds whose first draw is the lowest and the highest of the 2^24 steps.
  Random low(7926344), high(72881006);
  // Exact equality is meant here: the lowest draw must give min itself, not a value near it.
  EXPECT_EQ(low.Range(2.5f, 7.25f), 2.5f);
  EXPECT_EQ(high.Range(2.5f, 7.25f), 7.25f);
  low.Seed(7926344);
  high.Seed(72881006);
  EXPECT_EQ(low.Range(-1.0f, 0.1f), -1.0f);
  EXPECT_EQ(high.Range(-1.0f, 0.1f), 0.1f);  // 0.1 is not exact in binary: the end itself comes back
}

TEST(RandomTest, RealRangeStaysInsideAndSpreadsOut) {
  struct Case {
    float min, max;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{-3.0f, 3.0f}, Case{0.1f, 0.3f}, Case{5.0f, 2.0f}, Case{4.0f, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    Random random(7);
    double sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sum += v;
    }
    // The mean may be off by 2% of the width, so 0..1 must average between 0.48 and 0.52. The
    // added 1e-6 leaves some room for 4..4, where the width is zero.
    EXPECT_NEAR(sum / kDraws, (lo + hi) / 2.0, (hi - lo) * 0.02 + 1e-6);
  }
}

TEST(RandomTest, IntegerRangeExcludesTheUpperEnd) {
  struct Case {
    int min, maxExclusive;
  };
  // The last case has only one possible value, 7. The widest has 49 values, so 5000 draws give
  // each about 100 chances to appear.
  for (const Case c : {Case{0, 3}, Case{100, 149}, Case{-2, 2}, Case{7, 8}}) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
    Random random(99);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min)) << "every value comes up";
  }
}

TEST(RandomTest, EmptyIntegerRangeGivesMin) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  // Here max minus min does not fit in an int, so the empty range has to be recognised without
  // relying on that difference.
  EXPECT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FullIntegerRangeDoesNotOverflow) {
  Random random(11);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // The range holds 2^32 - 1 values, more than an int can count. Seeing both signs below shows
    // that the width did not collapse to one side of zero.
    const int v = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

}  // namespace
}  // namespace platform
