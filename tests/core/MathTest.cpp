/*
 * Checks the rounding, number text, vector and interpolation helpers, mainly at their edges: exact
 * halves, tiny vectors and factors out of range.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace platform;

TEST(MathTest, RoundingSendsHalvesToTheEvenNeighbour) {
  // 0.5 goes to 0 while 1.5 and 2.5 both go to 2; std::round would give 1 and 3 for the first and
  // the third. -0.f equals 0 in a comparison, so the sign of zero is not checked.
  const std::pair<float, float> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, -0.f}, {-1.5f, -2}, {149.6f, 150},
                                           {0.4f, 0}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(MathTest, FloatsShowTheirShortestDecimalForm) {
  const std::pair<float, const char*> cases[] = {{5.0f, "5"}, {2.5f, "2.5"}, {-0.5f, "-0.5"}, {0.1f, "0.1"},
                                                 {1.5f, "1.5"}, {0.0f, "0"}, {100.0f, "100"}};
  for (auto [in, out] : cases) EXPECT_EQ(FormatFloat(in), out);
}

TEST(MathTest, NormalizeGivesZeroForTinyVectorsAndReflectMirrors) {
  EXPECT_EQ(Normalize(Vector3(0.00001f, 0, 0)), Vector3(0.0f));
  EXPECT_EQ(Normalize(Vector3(0, 3, 4)), Vector3(0, 0.6f, 0.8f));
  // The dot product is -1, so the result is (1, 0, 1) + 2 x (-1, 0, 0) = (-1, 0, 1).
  EXPECT_EQ(Reflect(Vector3(1, 0, 1), Vector3(-1, 0, 0)), Vector3(-1, 0, 1));
}

TEST(MathTest, LerpClampsItsFactor) {
  EXPECT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(LerpColor(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}
