#pragma once
// The main loop in a window: SDL events into the runtime, frames paced by vsync and the requested rate,
// and the phone's background behaviour (no frames while unfocused or minimised; the store saved).
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Runtime;
class Window;
}  // namespace platform

namespace app {

struct WindowedRun {
  std::optional<int> frames;  ///< stop after this many frames
  /// Every frame steps 1/60 s whatever the clock says, so a scripted run plays as it does headless.
  bool fixedStep = false;
  /// Feeds scripted events too (after the window's own), when a script was given.
  std::function<void(platform::Runtime&)> scriptFeed;
  /// Called after the last frame has been drawn (the screenshot option).
  std::function<void()> afterLastFrame;
};

/// Runs until the window is closed, a quit is requested or the frame count is reached.
void RunWindowed(platform::Runtime& runtime, platform::Window& window, const WindowedRun& run);

}  // namespace app
