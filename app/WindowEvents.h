#pragma once
// Window events a script asks for, pushed through SDL's own queue so that they take the road a
// real focus change or key press takes.
#include <string_view>

namespace app {

/// The smallest window, in points: the 720x1280 interface at half size, where its smallest text
/// is still 15 pixels high.
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 640;

/// Frames per second of a menu left alone in a window (the home and character screens).
inline constexpr int kRestFrameRate = 15;

/// "focusLost" or "focusGained" as a window event of the game's window, "fullscreen" as an F11 press.
void PushWindowEvent(std::string_view what);

}  // namespace app
