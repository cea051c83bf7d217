/*
 * Feeds presses and releases to Input one frame at a time and checks the down, held and up flags
 * at the end of each frame.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace platform;

namespace {

struct Flags {
  bool down, held, up;
  bool operator==(const Flags&) const = default;
};

// Events have to come between BeginFrame and EndEvents, and the flags are read after both. 'p'
// presses at (10, 20), 'r' releases, and an empty list is a frame without events.
Flags Frame(Input& in, std::initializer_list<char> events) {
  in.BeginFrame();
  for (char e : events) {
    if (e == 'p') in.Press({10, 20});
    if (e == 'r') in.Release();
  }
  in.EndEvents();
  return {in.GetPointerDown(), in.GetPointer(), in.GetPointerUp()};
}

TEST(InputTest, DownHeldUpFollowThePressAndRelease) {
  Input in;
  EXPECT_EQ(Frame(in, {'p'}), (Flags{true, true, false}));
  EXPECT_EQ(Frame(in, {}), (Flags{false, true, false}));
  EXPECT_EQ(Frame(in, {'r'}), (Flags{false, false, true}));
  EXPECT_EQ(Frame(in, {}), (Flags{false, false, false}));
}

TEST(InputTest, PressAndReleaseInOneFrameReportBoth) {
  Input in;
  // The pointer is up again when the frame ends, so held is false, but down and up are both set
  // and a quick tap is not lost.
  EXPECT_EQ(Frame(in, {'p', 'r'}), (Flags{true, false, true}));
  EXPECT_EQ(Frame(in, {}), (Flags{false, false, false}));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 20));
}

}  // namespace
