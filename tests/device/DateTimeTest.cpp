/*
 * Checks calendar arithmetic and the colon-separated text form of DateTime. One table of spans
 * drives both SecondsBetween and AddSeconds, so the two are held to be exact inverses in either
 * direction. The text tests cover writing and the more lenient reading.
 */
#include "platform/device/DateTime.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Seconds is the signed distance from one time to the other, negative when to is the earlier one.
struct Span {
  DateTime from, to;
  int64_t seconds;
};

constexpr int64_t kDay = 86400;

// Counting from 1970, the row across the epoch runs from -1 to 1, which is 2 seconds. It would
// catch rounding towards zero for times before the epoch.
const Span kSpans[] = {
    {{2024, 5, 9, 7, 5, 3}, {2024, 5, 9, 7, 5, 3}, 0},
    {{2024, 5, 9, 7, 5, 3}, {2024, 5, 10, 7, 5, 3}, kDay},
    {{2024, 1, 31, 23, 59, 59}, {2024, 2, 1, 0, 0, 0}, 1},               // month end
    {{2023, 12, 31, 23, 0, 0}, {2024, 1, 1, 1, 0, 0}, 7200},             // year end
    {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2 * kDay},         // leap year has 29 February
    {{2023, 2, 28, 12, 0, 0}, {2023, 3, 1, 12, 0, 0}, kDay},             // common year does not
    {{1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}, kDay},               // century: not leap
    {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2 * kDay},           // 400th year: leap
    {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366 * kDay},
    {{2023, 1, 1, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}, 365 * kDay},
    {{1969, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 1}, 2},             // across the epoch
    {{2024, 3, 1, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}, -kDay},              // backwards is negative
};

TEST(DateTimeTest, SecondsBetweenAcrossCalendarEnds) {
  for (const Span& s : kSpans) {
    SCOPED_TRACE(ToColonText(s.from) + " -> " + ToColonText(s.to));
    EXPECT_EQ(SecondsBetween(s.from, s.to), s.seconds);
    // Swapping the ends must flip only the sign, so each row is checked twice.
    EXPECT_EQ(SecondsBetween(s.to, s.from), -s.seconds);
  }
}

TEST(DateTimeTest, AddSecondsIsTheInverse) {
  for (const Span& s : kSpans) {
    SCOPED_TRACE(ToColonText(s.from) + " -> " + ToColonText(s.to));
    EXPECT_EQ(AddSeconds(s.from, s.seconds), s.to);
    EXPECT_EQ(AddSeconds(s.to, -s.seconds), s.from);
  }
  // 24 hours after the last day of a leap February and of a year.
  EXPECT_EQ(AddSeconds({2024, 2, 28, 22, 30, 0}, kDay), (DateTime{2024, 2, 29, 22, 30, 0}));
  EXPECT_EQ(AddSeconds({2024, 12, 31, 23, 59, 59}, 1), (DateTime{2025, 1, 1, 0, 0, 0}));
}

// Each refused value breaks a single part, such as month 13, hour 24, minute 60 or day 0. The two
// February dates differ only in the year, so the leap rule alone decides between them.
TEST(DateTimeTest, Validity) {
  EXPECT_TRUE(IsValid({2024, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2023, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2024, 4, 31, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2024, 13, 1, 0, 0, 0}));
  EXPECT_FALSE(IsValid({2024, 1, 1, 24, 0, 0}));
  EXPECT_FALSE(IsValid({2024, 1, 1, 0, 60, 0}));
  EXPECT_FALSE(IsValid({2024, 1, 0, 0, 0, 0}));
}

TEST(DateTimeTest, ColonTextHasNoLeadingZeros) {
  EXPECT_EQ(ToColonText({2024, 5, 9, 7, 5, 3}), "2024:5:9:7:5:3");
  EXPECT_EQ(ToColonText({2024, 12, 31, 23, 59, 0}), "2024:12:31:23:59:0");
}

TEST(DateTimeTest, ParseColonText) {
  EXPECT_EQ(ParseColonText("2024:5:9:7:5:3"), (DateTime{2024, 5, 9, 7, 5, 3}));
  // Leading zeros are accepted when reading although ToColonText writes none.
  EXPECT_EQ(ParseColonText("2024:05:09:07:05:03"), (DateTime{2024, 5, 9, 7, 5, 3}));
  EXPECT_EQ(ParseColonText("2024:5:9:7:5:3:999:x"), (DateTime{2024, 5, 9, 7, 5, 3})) << "later parts ignored";
  // Six complete numbers forming a real date are required. The list has too few parts, an empty or
  // non-numeric sixth part, a space before a number, and 29 February in a common year. "3.5" is
  // refused although extra parts after another colon are ignored.
  for (const char* bad : {"", "2024:5:9:7:5", "2024:5:9:7:5:", "2024:5:9:7:5:x", "2024:5:9: 7:5:3", "2023:2:29:0:0:0",
                          "2024:5:9:7:5:3.5", "::::::"}) {
    EXPECT_EQ(ParseColonText(bad), std::nullopt) << '"' << bad << '"';
  }
}

}  // namespace
}  // namespace platform
