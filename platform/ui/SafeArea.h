#pragma once
// Where a phone's status bar, notch and gesture bar lie, told from the screen's shape alone.
#include "platform/core/Math.h"

namespace platform::ui {

/// Screen pixels kept clear on each side (notches, rounded corners, the home indicator).
struct SafeArea {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// The insets a screen of `pixels` is taken to have. SDL 2 reports none on any platform, so the
/// shape decides: a screen taller than 1.9 : 1 is a modern phone held upright, with a status bar
/// (and perhaps a notch) of 4% of its height on top and a gesture bar of 2.5% below; held
/// sideways, the same shares go to its left and right. Screens of 16 : 9 and squarer get none.
SafeArea DeviceSafeArea(glm::ivec2 pixels);

}  // namespace platform::ui
