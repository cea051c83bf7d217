// How fast a screen left alone is drawn: at its cap where frames are cheap, slower where a frame
// costs much CPU (a software renderer), never so slow that it stops moving.
#include <gtest/gtest.h>

#include "app/WindowedLoop.h"

namespace {

TEST(RestFrameRate, FollowsWhatAFrameCostsWithinTheCapAndTheFloor) {
  struct Case {
    int cap;
    double cpuPerFrame;
    int expected;
  } const cases[] = {
      {15, 0.002, 15},                    // a GPU: the share buys far more than the cap
      {15, 0.0095, 15},                   // just within the cap's worth
      {15, 0.024, 6},                     // a software renderer's home screen
      {15, 0.100, app::kMinRestFrameRate},  // too dear for the share: the floor still moves
      {15, 0.0, 15},                      // nothing measured yet
      {4, 0.100, 4},                      // a cap below the floor is kept
  };
  for (const Case& c : cases) {
    const int rate = app::RestFrameRate(c.cap, c.cpuPerFrame);
    EXPECT_EQ(rate, c.expected) << "cap " << c.cap << ", " << c.cpuPerFrame << " s a frame";
    if (c.cpuPerFrame > 0 && rate > app::kMinRestFrameRate) {
      EXPECT_LE(rate * c.cpuPerFrame, app::kRestCpuShare + 1e-9) << "within the share";
    }
  }
}

}  // namespace
