/*
 * Checks the easing curves of EasyType and the selector MatchedLerpType, which picks a curve by
 * its LerpType. One table pairs each type with its function, and the tests on ends, middles and
 * selection loop over it, so a new row is covered by them at once. Other tests compare single
 * values worked out by hand, sample the elastic curves for their highest and lowest points, and
 * approach the places where those curves need a limit. Results are compared exactly where they
 * must be exact, and within a tolerance where a shape or a limit is measured.
 */
#include "gameplay/EasyType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Tarquel {
namespace {

using Curve = float (*)(float);

// The name is more than a label for failures: IsInOut reads it to decide which checks apply, so a
// two-sided curve must have "InOut" in it.
struct NamedCurve {
  const char* name;
  LerpType type;
  Curve curve;
};

// The rows must stand in the order of the enum's numeric values, because the selection test
// compares each type with its row index. The 16 rows cover 0 to 15.
constexpr NamedCurve kCurves[] = {
    {"Liner", LerpType::Liner, &EasyType::Liner},
    {"EaseInQuad", LerpType::EaseInQuad, &EasyType::EaseInQuad},
    {"EaseOutQuad", LerpType::EaseOutQuad, &EasyType::EaseOutQuad},
    {"EaseInOutQuad", LerpType::EaseInOutQuad, &EasyType::EaseInOutQuad},
    {"EaseInCubic", LerpType::EaseInCubic, &EasyType::EaseInCubic},
    {"EaseOutCubic", LerpType::EaseOutCubic, &EasyType::EaseOutCubic},
    {"EaseInOutCubic", LerpType::EaseInOutCubic, &EasyType::EaseInOutCubic},
    {"EaseInQuart", LerpType::EaseInQuart, &EasyType::EaseInQuart},
    {"EaseOutQuart", LerpType::EaseOutQuart, &EasyType::EaseOutQuart},
    {"EaseInOutQuart", LerpType::EaseInOutQuart, &EasyType::EaseInOutQuart},
    {"EaseInQuint", LerpType::EaseInQuint, &EasyType::EaseInQuint},
    {"EaseOutQuint", LerpType::EaseOutQuint, &EasyType::EaseOutQuint},
    {"EaseInOutQuint", LerpType::EaseInOutQuint, &EasyType::EaseInOutQuint},
    {"EaseInElastic", LerpType::EaseInElastic, &EasyType::EaseInElastic},
    {"EaseOutElastic", LerpType::EaseOutElastic, &EasyType::EaseOutElastic},
    {"EaseInOutElastic", LerpType::EaseInOutElastic, &EasyType::EaseInOutElastic},
};

bool IsInOut(const char* name) { return std::strstr(name, "InOut") != nullptr; }

// Largest and smallest value of a curve over [from, to], with the t where each occurs.
struct Extremes {
  // Start values that the first sample replaces on both sides. It has to be lowest() for the
  // maximum, since min() of a float is a small positive number and would hide curves that stay
  // below zero.
  float min = std::numeric_limits<float>::max(), minAt = 0;
  float max = std::numeric_limits<float>::lowest(), maxAt = 0;
};
// Takes 4001 evenly spaced samples, both ends included. Over 0 to 1 they are 0.00025 apart, far
// finer than the 0.01 tolerance on the positions. On a tie the earliest t is kept.
Extremes Scan(Curve curve, float from, float to) {
  Extremes e;
  constexpr int kSteps = 4000;
  for (int i = 0; i <= kSteps; ++i) {
    // Worked out from the index rather than by adding steps, so rounding errors don't pile up.
    const float t = from + (to - from) * static_cast<float>(i) / kSteps;
    const float v = curve(t);
    if (v < e.min) e.min = v, e.minAt = t;
    if (v > e.max) e.max = v, e.maxAt = t;
  }
  return e;
}

TEST(EasyTypeTest, EndpointsAndMidpoints) {
  for (const NamedCurve& c : kCurves) {
    SCOPED_TRACE(c.name);
    // The elastic curves reach their ends too, exactly or through their limits.
    EXPECT_EQ(c.curve(0.0f), 0.0f);
    EXPECT_EQ(c.curve(1.0f), 1.0f);
    // Only these pass through the middle at exactly one half; EaseInQuad, for one, gives 0.25
    // there.
    if (IsInOut(c.name) || c.type == LerpType::Liner) {
      EXPECT_EQ(c.curve(0.5f), 0.5f);
    }
  }
}

// The values are fractions over powers of two, which floats hold exactly, so plain equality works.
// EaseInOutQuart at 0.25 is 8 * 0.25^4 = 1/32, and at 0.75 it is 1 - 1/32.
TEST(EasyTypeTest, ListedValues) {
  EXPECT_EQ(EasyType::EaseOutQuad(0.5f), 0.75f);
  EXPECT_EQ(EasyType::EaseInOutQuart(0.25f), 1.0f / 32.0f);
  EXPECT_EQ(EasyType::EaseInOutQuart(0.75f), 31.0f / 32.0f);
  EXPECT_EQ(EasyType::EaseInOutQuad(0.25f), 0.125f);
  EXPECT_EQ(EasyType::EaseInOutQuad(0.75f), 0.875f);
  EXPECT_EQ(EasyType::EaseInOutCubic(0.25f), 0.0625f);
  EXPECT_EQ(EasyType::EaseInOutCubic(0.75f), 0.9375f);
  EXPECT_EQ(EasyType::EaseInOutQuint(0.75f), 1.0f - 16.0f / 1024.0f);
  EXPECT_EQ(EasyType::EaseOutCubic(0.5f), 0.875f);
  EXPECT_EQ(EasyType::EaseOutQuint(0.5f), 0.96875f);
}

// Input outside 0 to 1 goes through the same formula: EaseOutQuad(2) is 1 - (1 - 2)^2 = 0. The
// last line checks that the selector doesn't clamp either.
TEST(EasyTypeTest, ArgumentsAreNotClamped) {
  EXPECT_EQ(EasyType::EaseInQuad(2.0f), 4.0f);
  EXPECT_EQ(EasyType::Liner(-3.0f), -3.0f);
  EXPECT_EQ(EasyType::EaseOutQuad(2.0f), 0.0f);
  EXPECT_EQ(EasyType::EaseInCubic(-1.0f), -1.0f);
  EXPECT_EQ(EasyType::EaseInOutQuart(1.5f), 0.5f);  // 1 - 8 * 0.5^4
  EXPECT_EQ(EasyType::MatchedLerpType(LerpType::EaseInQuad, 3.0f), 9.0f);
}

TEST(EasyTypeTest, InOutBranchesMeetAtTheMiddle) {
  // 0.5 takes the second branch; the largest float below it takes the first: both must agree closely.
  const float below = std::nextafter(0.5f, 0.0f);
  for (const NamedCurve& c : kCurves) {
    if (!IsInOut(c.name)) continue;
    SCOPED_TRACE(c.name);
    // The step below 0.5 is about 0.00000003, so even the quintic curve, with a slope of 5 there,
    // moves far less than the tolerance. A real jump between the branches would exceed it.
    EXPECT_NEAR(c.curve(below), c.curve(0.5f), 1e-5f);
  }
}

// Whatever the name suggests, this curve swings at its start: it overshoots to about 1.18 near t =
// 0.18 and then settles at 1.
TEST(EasyTypeTest, InElasticShape) {
  EXPECT_NEAR(EasyType::EaseInElastic(0.01f), 0.02f, 0.001f);
  const Extremes e = Scan(&EasyType::EaseInElastic, 0.0f, 1.0f);
  EXPECT_NEAR(e.max, 1.18f, 0.01f);
  EXPECT_NEAR(e.maxAt, 0.18f, 0.01f);
  // Swings around 1 shrink: the last swing stays well inside the first.
  const Extremes late = Scan(&EasyType::EaseInElastic, 0.8f, 1.0f);
  EXPECT_LT(late.max - 1.0f, 0.02f);
  EXPECT_LT(1.0f - late.min, 0.02f);
}

TEST(EasyTypeTest, OutElasticShape) {
  EXPECT_NEAR(EasyType::EaseOutElastic(0.99f), 0.98f, 0.001f);
  const Extremes e = Scan(&EasyType::EaseOutElastic, 0.0f, 0.95f);
  EXPECT_NEAR(e.min, -0.18f, 0.01f);
  EXPECT_NEAR(e.minAt, 0.82f, 0.01f);
  const Extremes early = Scan(&EasyType::EaseOutElastic, 0.0f, 0.2f);
  EXPECT_LT(std::max(early.max, -early.min), 0.02f);  // swings around 0 start small
}

// Each half is squeezed to half height, so the swing of 0.18 shrinks to 0.09: the dip below 0
// falls in the first half and the overshoot above 1 in the second.
TEST(EasyTypeTest, InOutElasticShape) {
  const Extremes e = Scan(&EasyType::EaseInOutElastic, 0.0f, 1.0f);
  EXPECT_NEAR(e.min, -0.09f, 0.01f);
  EXPECT_NEAR(e.max, 1.09f, 0.01f);
  EXPECT_LT(e.minAt, 0.5f);
  EXPECT_GT(e.maxAt, 0.5f);
}

TEST(EasyTypeTest, SingularPointsContinueTheCurve) {
  struct Case {
    const char* name;
    Curve curve;
    float at;
    float expected;
  };
  const Case cases[] = {
      {"EaseInElastic", &EasyType::EaseInElastic, 0.0f, 0.0f},
      {"EaseOutElastic", &EasyType::EaseOutElastic, 1.0f, 1.0f},
      {"EaseInOutElastic", &EasyType::EaseInOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float value = c.curve(c.at);
    // Comes first and ends the test, so that a NaN or an infinity is reported as such.
    ASSERT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, c.expected);
    // The bound shrinks with the distance, so the neighbours must close in on the value from both
    // sides; it allows a slope of up to 30. At t = 0 and t = 1 one of the sides lies outside the
    // usual range.
    for (float d : {1e-3f, 1e-4f, 1e-6f}) {
      EXPECT_NEAR(c.curve(c.at - d), value, 30 * d) << "just below, by " << d;
      EXPECT_NEAR(c.curve(c.at + d), value, 30 * d) << "just above, by " << d;
    }
  }
}

TEST(EasyTypeTest, MatchedLerpTypeSelectsTheNamedCurve) {
  for (const NamedCurve& c : kCurves) {
    SCOPED_TRACE(c.name);
    // The position in the table stands for the expected numeric value, which pins the enum's
    // numbering and not just its names.
    EXPECT_EQ(static_cast<int32_t>(c.type), static_cast<int32_t>(&c - kCurves));
    // Includes points outside 0 to 1 and the branch point 0.5. Equality is exact because the
    // selector should give the very result of the named function.
    for (float t : {-0.5f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.4f}) {
      const float expected = c.curve(t);
      const float actual = EasyType::MatchedLerpType(c.type, t);
      EXPECT_EQ(actual, expected) << "t = " << t;
    }
  }
}

TEST(EasyTypeTest, SelectorsOutsideTheRangeAreLinear) {
  // 16 is the first number past the last row of the table; the others try negative and extreme
  // values. In each case t must come back unchanged, even 2.0.
  for (int32_t raw : {16, -1, 100, std::numeric_limits<int32_t>::min()}) {
    const LerpType type = static_cast<LerpType>(raw);
    for (float t : {0.0f, 0.25f, 0.8f, 2.0f}) EXPECT_EQ(EasyType::MatchedLerpType(type, t), t) << raw;
  }
}

}  // namespace
}  // namespace Tarquel
