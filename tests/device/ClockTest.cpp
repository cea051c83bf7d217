/*
 * Checks the three time sources of Clock: a fixed time, the system time and a simulated time
 * driven by a callback. In each mode Advance shifts what Now returns, across month and year ends
 * where needed.
 */
#include "platform/device/Clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClockTest, FixedTimeAdvancesAcrossMonthAndYearEnds) {
  Clock clock;
  clock.SetFixed({2024, 12, 31, 23, 0, 0});
  EXPECT_TRUE(clock.IsFixed());
  EXPECT_EQ(clock.Now(), (DateTime{2024, 12, 31, 23, 0, 0}));
  clock.Advance(3600);
  EXPECT_EQ(clock.Now(), (DateTime{2025, 1, 1, 0, 0, 0}));
  // Two days back from midnight on 1 January 2025 is midnight on 30 December 2024.
  clock.Advance(-2 * 86400);
  EXPECT_EQ(clock.Now(), (DateTime{2024, 12, 30, 0, 0, 0}));
}

TEST(ClockTest, SystemTimeIsValidAndShiftsWithAdvance) {
  Clock clock;
  EXPECT_FALSE(clock.IsFixed());
  const DateTime before = clock.Now();
  EXPECT_TRUE(IsValid(before)) << ToColonText(before);
  clock.Advance(10 * 86400);
  const int64_t shifted = SecondsBetween(before, clock.Now());
  // Ten days later, give or take a second passing during the test and a daylight-saving hour.
  EXPECT_NEAR(static_cast<double>(shifted), 10.0 * 86400, 3601.0);
  // Going back to system time must also drop the ten-day shift.
  clock.UseSystemTime();
  EXPECT_NEAR(static_cast<double>(SecondsBetween(before, clock.Now())), 0.0, 2.0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ClockTest, SimulatedTimeRunsFromItsStartWithTheFractionOfTheSecond) {
  Clock clock;
  double elapsed = 0;
  // The callback reads elapsed by reference, so the test moves time simply by assigning to it. At
  // 1.25 the clock shows second 59 with 0.25 left over.
  clock.SetSimulated({2024, 12, 31, 23, 59, 58}, [&elapsed] { return elapsed; });
  EXPECT_FALSE(clock.IsFixed());
  elapsed = 1.25;
  Clock::Reading r = clock.Read();
  EXPECT_EQ(r.time, (DateTime{2024, 12, 31, 23, 59, 59}));
  EXPECT_DOUBLE_EQ(r.fraction, 0.25);
  elapsed = 2.5;
  EXPECT_EQ(clock.Now(), (DateTime{2025, 1, 1, 0, 0, 0})) << "across the year's end";
  clock.Advance(-86400);  // the player sets the device clock a day back
  EXPECT_EQ(clock.Now(), (DateTime{2024, 12, 31, 0, 0, 0}));
  // Advance moves by whole seconds, so the half second from 2.5 is still there.
  EXPECT_DOUBLE_EQ(clock.Read().fraction, 0.5);
}

}  // namespace
}  // namespace platform
